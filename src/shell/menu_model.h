#pragma once

#include "platform/menu_node.h"
#include "platform/native_window.h"
#include "shell/menu.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The core's side of live menus: the names pages use for the kinds, the predefined items
// as the system presents them, and what a click does. Main thread only.
namespace orvelant {

// "Menu", "MenuItem", "Predefined", "Submenu", "Check", "Icon".
std::string_view menu_kind_name(MenuKind);
std::optional<MenuKind> menu_kind_from_name(std::string_view);

// A predefined item as the system presents it; `app_name` completes its label.
std::shared_ptr<MenuNode> predefined_menu_node(PredefinedItemKind, std::string_view app_name, std::string id = {});

// The menu tree as live nodes: a Menu of Submenus of predefined items.
std::shared_ptr<MenuNode> menu_model_from(Menu const&);

// What the predefined items do; the core's menu role implements it.
class PredefinedItemHandler {
public:
    virtual ~PredefinedItemHandler() = default;
    // `window`: the focused (key) window, if any.
    virtual void on_menu_item(PredefinedItemKind, std::optional<WindowId> window) = 0;
    // The About item, with the metadata it carries (nothing: the plain About panel).
    virtual void on_about_item(std::optional<AboutMetadata> const&, std::optional<WindowId> window) = 0;
};

// What a click on a rendered node does: a predefined item's action is the handler's, every
// other node takes the click itself.
void activate_menu_node(MenuNode&, PredefinedItemHandler&, std::optional<WindowId> window);

}
