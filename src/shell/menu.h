#pragma once

#include "platform/about_metadata.h"
#include "platform/menu_node.h"
#include "platform/predefined_item_kind.h"
#include "platform/shortcut.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The application menu as plain data: the default tree before it is made live
// (menu_model_from).
namespace orvelant {

struct MenuItem {
    PredefinedItemKind kind { PredefinedItemKind::Separator };
    // As stored: a single "&" marks a mnemonic, "&&" is a literal "&" (strip_mnemonics).
    std::string label;
    std::optional<Shortcut> shortcut;
    bool enabled { true };
    // Only on the About item.
    std::optional<AboutMetadata> about;
    bool operator==(MenuItem const&) const = default;
};

struct Submenu {
    std::string title;
    std::optional<std::string> id;
    bool enabled { true };
    std::vector<MenuItem> items;
    bool operator==(Submenu const&) const = default;
};

struct Menu {
    std::vector<Submenu> submenus;
    bool operator==(Menu const&) const = default;
};

// The submenus that become the system's Window and Help menus.
inline constexpr std::string_view window_menu_id = "__shell_window_menu__";
inline constexpr std::string_view help_menu_id = "__shell_help_menu__";

// The submenu carrying `id`, if any.
Submenu const* find_submenu(Menu const&, std::string_view id);

}
