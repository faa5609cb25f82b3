#include "platform/headless/headless_menu.h"

namespace orvelant::headless {

std::string describe_shortcut(Shortcut const& shortcut)
{
    std::string text;
    for (auto [modifier, name] : { std::pair { Modifier::Control, "Ctrl+" }, { Modifier::Option, "Alt+" },
             { Modifier::Shift, "Shift+" }, { Modifier::Command, "Cmd+" } }) {
        if (shortcut.modifiers.contains(modifier))
            text += name;
    }
    return text + shortcut.key;
}

HeadlessMenuRendering::HeadlessMenuRendering(std::shared_ptr<MenuNode> menu)
    : m_menu(std::move(menu))
{
    render();
}

HeadlessMenuRendering::~HeadlessMenuRendering()
{
    stop_observing();
}

void HeadlessMenuRendering::on_menu_changed(MenuNode const&, MenuChange)
{
    ++m_updates;
    render();
}

void HeadlessMenuRendering::stop_observing()
{
    for (auto const& node : m_observed)
        node->remove_observer(*this);
    m_observed.clear();
}

void HeadlessMenuRendering::render()
{
    stop_observing();
    m_lines.clear();
    m_menu->add_observer(*this);
    m_observed.push_back(m_menu);
    render_items(*m_menu, "");
}

void HeadlessMenuRendering::render_items(MenuNode& menu, std::string const& indent)
{
    for (auto const& item : menu.items()) {
        item->add_observer(*this);
        m_observed.push_back(item);
        if (item->predefined() == PredefinedItemKind::Separator) {
            m_lines.push_back(indent + "---");
            continue;
        }
        std::string line = indent;
        if (item->kind() == MenuKind::Check)
            line += item->checked() ? "[x] " : "[ ] ";
        line += strip_mnemonics(item->text());
        if (!item->enabled())
            line += " (disabled)";
        if (item->accelerator())
            line += " <" + describe_shortcut(*item->accelerator()) + ">";
        if (item->icon())
            line += " {icon " + std::to_string(item->icon()->width) + "x" + std::to_string(item->icon()->height) + "}";
        if (item->kind() == MenuKind::Submenu)
            line += " >";
        m_lines.push_back(line);
        if (item->kind() == MenuKind::Submenu)
            render_items(*item, indent + "  ");
    }
}

}
