#pragma once

#include "bridge/menu_entries.h"
#include "bridge/plugin_registry.h"

#include <cstddef>
#include <expected>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the menu commands that build from page JSON read from a call, apart from acting on
// it: each reads its arguments in the order the command declares them and fails with the
// text the page gets. Nothing outside the nodes they build changes.
namespace orvelant::menu_arguments {

// Any value, as it is.
std::expected<nlohmann::json const*, std::string> read_any(nlohmann::json const&);

// The `kind` argument's values.
std::expected<MenuKind, std::string> read_kind(nlohmann::json const&);

// The node `rid` names in `table` as `kind`, when `kind` is one of `allowed`.
std::expected<std::shared_ptr<MenuNode>, std::string> target(
    ResourceTable const*, ResourceId, MenuKind kind, std::initializer_list<MenuKind> allowed);

// `new`: the node its `kind`, `options` and `handler` describe, its click handler set.
std::expected<std::shared_ptr<MenuNode>, std::string> new_node(CommandCall const&, menu_entries::Context const&);

enum class Placement : std::uint8_t {
    End,
    Front,
    // At the `position` argument.
    Position,
};

// The items of `append`, `prepend` or `insert`, built, and the menu they go into.
struct Insertion {
    std::shared_ptr<MenuNode> menu;
    std::vector<std::shared_ptr<MenuNode>> items;
    std::size_t position { 0 };
};
std::expected<Insertion, std::string> insertion(CommandCall const&, menu_entries::Context const&, Placement);

// `set_icon`: the icon item and its new icon (none: no icon).
struct IconChange {
    std::shared_ptr<MenuNode> node;
    std::optional<MenuIcon> icon;
};
std::expected<IconChange, std::string> icon_change(CommandCall const&, ResourceTable const&);

}
