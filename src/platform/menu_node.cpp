#include "platform/menu_node.h"

#include <algorithm>
#include <atomic>
#include <set>

namespace orvelant {

namespace {

std::string generated_id()
{
    // Shared by every menu of the process, like the ids pages give.
    static std::atomic<std::uint64_t> next { 1 };
    return std::to_string(next.fetch_add(1));
}

// How many levels `node`'s tree has, itself the first; counting stops past `limit`. Level
// by level rather than recursively: the tree comes from a page.
std::size_t tree_levels(MenuNode const& node, std::size_t limit)
{
    std::vector<MenuNode const*> level { &node };
    std::vector<MenuNode const*> next;
    std::size_t levels = 0;
    while (!level.empty() && levels <= limit) {
        ++levels;
        next.clear();
        for (MenuNode const* each : level) {
            for (auto const& item : each->items())
                next.push_back(item.get());
        }
        std::swap(level, next);
    }
    return levels;
}

}

bool holds_items(MenuKind kind)
{
    return kind == MenuKind::Menu || kind == MenuKind::Submenu;
}

MenuNode::MenuNode(MenuKind kind, std::string id)
    : m_kind(kind)
    , m_id(id.empty() ? generated_id() : std::move(id))
{
}

MenuNode::~MenuNode()
{
    // Items that live on (a page still holds them) may go into another menu.
    for (auto const& item : m_items) {
        if (item->m_parent == this)
            item->m_parent = nullptr;
    }
}

std::shared_ptr<MenuNode> MenuNode::create(MenuKind kind, std::string id)
{
    return std::shared_ptr<MenuNode>(new MenuNode(kind, std::move(id)));
}

std::shared_ptr<MenuNode> MenuNode::create_predefined(PredefinedItemKind kind, std::string text, std::optional<Shortcut> accelerator, std::string id)
{
    auto node = create(MenuKind::Predefined, std::move(id));
    node->m_predefined = kind;
    node->m_text = std::move(text);
    node->m_accelerator = std::move(accelerator);
    return node;
}

void MenuNode::set_text(std::string text)
{
    if (text == m_text)
        return;
    m_text = std::move(text);
    notify(MenuChange::Text);
}

void MenuNode::set_enabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    notify(MenuChange::Enabled);
}

void MenuNode::set_checked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    notify(MenuChange::Checked);
}

void MenuNode::set_accelerator(std::optional<Shortcut> accelerator)
{
    if (accelerator == m_accelerator)
        return;
    m_accelerator = std::move(accelerator);
    notify(MenuChange::Accelerator);
}

void MenuNode::set_icon(std::optional<MenuIcon> icon)
{
    if (icon == m_icon)
        return;
    m_icon = std::move(icon);
    notify(MenuChange::Icon);
}

std::expected<void, std::string> MenuNode::check_insertion(std::vector<std::shared_ptr<MenuNode>> const& items, std::size_t position) const
{
    using namespace menu_insert_error;
    if (!holds_items(m_kind) || std::ranges::any_of(items, [](auto const& item) { return !item || item->m_kind == MenuKind::Menu; }))
        return std::unexpected(std::string(wrong_kind));
    if (position > m_items.size())
        return std::unexpected("position " + std::to_string(position) + " is past the end of the menu");
    std::size_t level = 0;
    for (MenuNode const* above = m_parent; above; above = above->m_parent)
        ++level;
    std::set<MenuNode const*> seen;
    for (auto const& item : items) {
        // A submenu that held its own parent would make every rendering recurse forever.
        if (item->contains(*this))
            return std::unexpected(std::string(inside_itself));
        // One parent each: a submenu in many menus would let a few calls build a tree
        // with exponentially many paths.
        if (item->m_parent || !seen.insert(item.get()).second)
            return std::unexpected(std::string(has_parent));
        if (level + tree_levels(*item, max_menu_depth - level) > max_menu_depth)
            return std::unexpected(std::string(too_deep));
    }
    return {};
}

std::expected<void, std::string> MenuNode::insert(std::vector<std::shared_ptr<MenuNode>> items, std::size_t position)
{
    if (auto checked = check_insertion(items, position); !checked)
        return checked;
    for (auto const& item : items)
        item->m_parent = this;
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(position), std::make_move_iterator(items.begin()),
        std::make_move_iterator(items.end()));
    notify(MenuChange::Items);
    return {};
}

bool MenuNode::remove(MenuNode const& item)
{
    auto found = std::ranges::find_if(m_items, [&](auto const& each) { return each.get() == &item; });
    if (found == m_items.end())
        return false;
    auto removed = std::move(*found);
    removed->m_parent = nullptr;
    m_items.erase(found);
    notify(MenuChange::Items);
    return true;
}

std::shared_ptr<MenuNode> MenuNode::remove_at(std::size_t position)
{
    if (position >= m_items.size())
        return nullptr;
    auto removed = m_items[position];
    removed->m_parent = nullptr;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(position));
    notify(MenuChange::Items);
    return removed;
}

std::shared_ptr<MenuNode> MenuNode::find(std::string_view id) const
{
    // Depth first with a stack of its own, items in order.
    std::vector<std::shared_ptr<MenuNode> const*> pending;
    auto push_items = [&](MenuNode const& node) {
        for (auto item = node.m_items.rbegin(); item != node.m_items.rend(); ++item)
            pending.push_back(&*item);
    };
    push_items(*this);
    while (!pending.empty()) {
        auto const& item = *pending.back();
        pending.pop_back();
        if (item->m_id == id)
            return item;
        push_items(*item);
    }
    return nullptr;
}

bool MenuNode::contains(MenuNode const& node) const
{
    // Up from `node`: an item has one parent, so this is the only path there can be.
    for (MenuNode const* each = &node; each; each = each->m_parent) {
        if (each == this)
            return true;
    }
    return false;
}

void MenuNode::set_click_handler(std::function<void(MenuNode&)> handler)
{
    m_click = std::move(handler);
}

void MenuNode::activate()
{
    // Keep the node alive through a handler that drops the last reference to it.
    auto self = shared_from_this();
    if (m_kind == MenuKind::Check)
        set_checked(!m_checked);
    if (m_click)
        m_click(*this);
}

void MenuNode::add_observer(MenuObserver& observer)
{
    if (std::ranges::find(m_observers, &observer) == m_observers.end())
        m_observers.push_back(&observer);
}

void MenuNode::remove_observer(MenuObserver& observer)
{
    std::erase(m_observers, &observer);
}

void MenuNode::notify(MenuChange change)
{
    // An observer may stop observing (or start) while it is told.
    auto const observers = m_observers;
    for (auto* observer : observers) {
        if (std::ranges::find(m_observers, observer) != m_observers.end())
            observer->on_menu_changed(*this, change);
    }
}

std::string strip_mnemonics(std::string_view label)
{
    std::string shown;
    shown.reserve(label.size());
    for (std::size_t index = 0; index < label.size(); ++index) {
        if (label[index] != '&') {
            shown.push_back(label[index]);
            continue;
        }
        if (index + 1 < label.size() && label[index + 1] == '&') {
            shown.push_back('&');
            ++index;
        }
    }
    return shown;
}

}
