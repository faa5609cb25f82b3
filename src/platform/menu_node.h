#pragma once

#include "platform/about_metadata.h"
#include "platform/predefined_item_kind.h"
#include "platform/shortcut.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A menu as live nodes: the default menu tree as well as the menus pages build. Each
// backend renders a node and follows its changes through an observer, so a change never
// needs the whole menu rebuilt, and reports a click on a rendered node to the core
// (MenuActivationSink). Main thread only.
namespace orvelant {

enum class MenuKind : std::uint8_t {
    // The top of a menu bar or a context menu; never an item of another menu.
    Menu,
    MenuItem,
    Predefined,
    Submenu,
    Check,
    Icon,
};

// Menus and submenus hold items; every other kind is a leaf.
bool holds_items(MenuKind);

class MenuNode;

enum class MenuChange : std::uint8_t {
    Text,
    Enabled,
    Checked,
    Accelerator,
    Icon,
    // Items were added, removed or moved.
    Items,
};

class MenuObserver {
public:
    virtual ~MenuObserver() = default;
    virtual void on_menu_changed(MenuNode const&, MenuChange) = 0;
};

// RGBA pixels, as the About panel's icon.
using MenuIcon = AboutIcon;

// Items nest at most this many levels below the node at the top of their tree (a menu's
// own items are level 1). Far beyond any real menu; it also bounds every walk of a tree,
// so that a page cannot make one deep enough to exhaust the stack or the main loop.
inline constexpr std::size_t max_menu_depth = 32;

// Why an item cannot go into a menu; each is the error's whole text.
namespace menu_insert_error {
inline constexpr std::string_view wrong_kind = "unexpected menu item kind";
inline constexpr std::string_view inside_itself = "a menu cannot contain itself";
inline constexpr std::string_view has_parent = "the item is already in a menu; remove it from there first";
inline constexpr std::string_view too_deep = "menus cannot nest more than 32 levels deep";
}

class MenuNode : public std::enable_shared_from_this<MenuNode> {
public:
    // An empty `id` is replaced by a generated one, unique in the process.
    static std::shared_ptr<MenuNode> create(MenuKind, std::string id = {});
    // A predefined item, with the text and accelerator the core presents it with.
    static std::shared_ptr<MenuNode> create_predefined(PredefinedItemKind, std::string text, std::optional<Shortcut>, std::string id = {});

    MenuNode(MenuNode const&) = delete;
    MenuNode& operator=(MenuNode const&) = delete;
    ~MenuNode();

    MenuKind kind() const { return m_kind; }
    std::string const& id() const { return m_id; }
    // Stored form: a single "&" marks a mnemonic (strip_mnemonics).
    std::string const& text() const { return m_text; }
    bool enabled() const { return m_enabled; }
    bool checked() const { return m_checked; }
    std::optional<Shortcut> const& accelerator() const { return m_accelerator; }
    std::optional<MenuIcon> const& icon() const { return m_icon; }
    std::optional<PredefinedItemKind> predefined() const { return m_predefined; }
    std::optional<AboutMetadata> const& about() const { return m_about; }
    std::vector<std::shared_ptr<MenuNode>> const& items() const { return m_items; }
    // The menu or submenu this item is in; an item is in one at most.
    MenuNode const* parent() const { return m_parent; }

    void set_text(std::string);
    void set_enabled(bool);
    void set_checked(bool);
    void set_accelerator(std::optional<Shortcut>);
    void set_icon(std::optional<MenuIcon>);
    void set_about(std::optional<AboutMetadata> about) { m_about = std::move(about); }

    // Puts `items` at `position`, all of them or, on failure, none (menu_insert_error):
    // this node holds no items or one of them is a Menu; the position is past the end; an
    // item is this node or one of its ancestors; an item is in a menu already (also when
    // it comes twice); or its tree would nest deeper than max_menu_depth here.
    std::expected<void, std::string> insert(std::vector<std::shared_ptr<MenuNode>> items, std::size_t position);
    std::expected<void, std::string> insert(std::shared_ptr<MenuNode> item, std::size_t position)
    {
        return insert(std::vector { std::move(item) }, position);
    }
    std::expected<void, std::string> append(std::shared_ptr<MenuNode> item) { return insert(std::move(item), m_items.size()); }
    // False when `item` is not one of this node's items. A removed item is in no menu.
    bool remove(MenuNode const& item);
    // The removed item; nothing when `position` is past the end.
    std::shared_ptr<MenuNode> remove_at(std::size_t position);
    // The item carrying `id` in this node's tree (depth first), itself excluded.
    std::shared_ptr<MenuNode> find(std::string_view id) const;
    // Whether `node` is this one or lies in its tree.
    bool contains(MenuNode const& node) const;

    // What a click runs once the node has taken it in (a check item flips first).
    void set_click_handler(std::function<void(MenuNode&)>);
    void activate();

    void add_observer(MenuObserver&);
    void remove_observer(MenuObserver&);

private:
    MenuNode(MenuKind, std::string id);
    void notify(MenuChange);
    std::expected<void, std::string> check_insertion(std::vector<std::shared_ptr<MenuNode>> const&, std::size_t position) const;

    MenuKind m_kind;
    std::string m_id;
    std::string m_text;
    bool m_enabled { true };
    bool m_checked { false };
    std::optional<Shortcut> m_accelerator;
    std::optional<MenuIcon> m_icon;
    std::optional<PredefinedItemKind> m_predefined;
    std::optional<AboutMetadata> m_about;
    std::vector<std::shared_ptr<MenuNode>> m_items;
    // Not owned: a parent holds its items, and clears this when it lets one go or ends.
    MenuNode* m_parent { nullptr };
    std::function<void(MenuNode&)> m_click;
    std::vector<MenuObserver*> m_observers;
};

// The label as shown: mnemonic marks removed, "&&" shown as "&".
std::string strip_mnemonics(std::string_view label);

}
