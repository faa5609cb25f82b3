#pragma once

#include "platform/native_window.h"
#include "shell/menu.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Menus that live while the application runs: the default menu tree as well as the menus
// pages build. Each backend renders a node and follows its changes through an observer,
// so a change never needs the whole menu rebuilt. Main thread only.
namespace orvelant {

class MenuActivationSink;

enum class MenuKind : std::uint8_t {
    // The top of a menu bar or a context menu; never an item of another menu.
    Menu,
    MenuItem,
    Predefined,
    Submenu,
    Check,
    Icon,
};

// "Menu", "MenuItem", "Predefined", "Submenu", "Check", "Icon".
std::string_view menu_kind_name(MenuKind);
std::optional<MenuKind> menu_kind_from_name(std::string_view);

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

class MenuNode : public std::enable_shared_from_this<MenuNode> {
public:
    // An empty `id` is replaced by a generated one, unique in the process.
    static std::shared_ptr<MenuNode> create(MenuKind, std::string id = {});
    // A predefined item as the system presents it; `app_name` completes its label.
    static std::shared_ptr<MenuNode> create_predefined(PredefinedItemKind, std::string_view app_name, std::string id = {});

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

    void set_text(std::string);
    void set_enabled(bool);
    void set_checked(bool);
    void set_accelerator(std::optional<Shortcut>);
    void set_icon(std::optional<MenuIcon>);
    void set_about(std::optional<AboutMetadata> about) { m_about = std::move(about); }

    // Fail for a node that holds no items, an item that is a Menu, a position past the
    // end, and an item that would come to hold this node (a menu inside itself).
    std::expected<void, std::string> insert(std::shared_ptr<MenuNode>, std::size_t position);
    std::expected<void, std::string> append(std::shared_ptr<MenuNode> item) { return insert(std::move(item), m_items.size()); }
    // False when `item` is not one of this node's items.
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
    std::function<void(MenuNode&)> m_click;
    std::vector<MenuObserver*> m_observers;
};

// The menu tree as live nodes: a Menu of Submenus of predefined items.
std::shared_ptr<MenuNode> menu_model_from(Menu const&);

// A click on a rendered node: predefined items go to the sink, which performs the
// system's action; every other node takes the click itself.
void activate_menu_node(MenuNode&, MenuActivationSink&, std::optional<WindowId> window);

}
