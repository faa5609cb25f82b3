#include "shell/menu_model.h"

#include "shell/predefined_items.h"

#include <array>

namespace orvelant {

namespace {

constexpr std::array kind_names {
    std::pair { MenuKind::Menu, std::string_view("Menu") },
    std::pair { MenuKind::MenuItem, std::string_view("MenuItem") },
    std::pair { MenuKind::Predefined, std::string_view("Predefined") },
    std::pair { MenuKind::Submenu, std::string_view("Submenu") },
    std::pair { MenuKind::Check, std::string_view("Check") },
    std::pair { MenuKind::Icon, std::string_view("Icon") },
};

}

std::string_view menu_kind_name(MenuKind kind)
{
    return kind_names[static_cast<std::size_t>(kind)].second;
}

std::optional<MenuKind> menu_kind_from_name(std::string_view name)
{
    for (auto const& [kind, each] : kind_names) {
        if (each == name)
            return kind;
    }
    return std::nullopt;
}

std::shared_ptr<MenuNode> predefined_menu_node(PredefinedItemKind kind, std::string_view app_name, std::string id)
{
    auto item = predefined_item(kind, app_name);
    return MenuNode::create_predefined(kind, std::move(item.label), std::move(item.shortcut), std::move(id));
}

std::shared_ptr<MenuNode> menu_model_from(Menu const& menu)
{
    auto root = MenuNode::create(MenuKind::Menu);
    for (Submenu const& submenu : menu.submenus) {
        auto node = MenuNode::create(MenuKind::Submenu, submenu.id.value_or(""));
        node->set_text(submenu.title);
        node->set_enabled(submenu.enabled);
        for (MenuItem const& item : submenu.items) {
            auto leaf = MenuNode::create_predefined(item.kind, item.label, item.shortcut);
            leaf->set_enabled(item.enabled);
            leaf->set_about(item.about);
            (void)node->append(std::move(leaf));
        }
        (void)root->append(std::move(node));
    }
    return root;
}

void activate_menu_node(MenuNode& node, PredefinedItemHandler& handler, std::optional<WindowId> window)
{
    auto const predefined = node.predefined();
    if (!predefined) {
        node.activate();
        return;
    }
    if (*predefined == PredefinedItemKind::About)
        handler.on_about_item(node.about(), window);
    else
        handler.on_menu_item(*predefined, window);
}

}
