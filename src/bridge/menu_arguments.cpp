/*
 * Reads menu command arguments into nodes and targets, resolving ids in a resource table through
 * target. new_node and insertion build nodes through menu_entries, and icon_change resolves an
 * icon item and its icon. Each stops at the first fault and returns it as page text.
 */
#include "bridge/menu_arguments.h"

#include "bridge/channel.h"
#include "bridge/command_arguments.h"
#include "bridge/menu_resource.h"
#include "config/json_value_reading.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace orvelant::menu_arguments {

namespace {

using nlohmann::json;
using namespace command_arguments;

}

std::expected<json const*, std::string> read_any(json const& value)
{
    // The pointer refers into the argument it was given and is valid only while that JSON lives.
    return &value;
}

std::expected<MenuKind, std::string> read_kind(json const& value)
{
    static constexpr std::string_view names[] = { "Menu", "MenuItem", "Predefined", "Submenu", "Check", "Icon" };
    // The index is cast straight to MenuKind, so this list follows MenuKind's order.
    auto index = json_reading::read_one_of(value, names);
    if (!index)
        return std::unexpected(std::move(index.error()));
    return static_cast<MenuKind>(*index);
}

std::expected<std::shared_ptr<MenuNode>, std::string> target(
    ResourceTable const* table, ResourceId rid, MenuKind kind, std::initializer_list<MenuKind> allowed)
{
    // The kind is checked against allowed before any lookup, so a wrong kind is reported even for
    // an unknown id.
    if (std::ranges::find(allowed, kind) == allowed.end())
        return std::unexpected(std::string(menu_insert_error::wrong_kind));
    auto held = table ? table->get_as<MenuResource>(rid) : nullptr;
    // An id held under a different kind than the call claims fails the same way an unknown id
    // does.
    if (!held || held->node->kind() != kind)
        return std::unexpected(invalid_resource_message(rid));
    return held->node;
}

std::expected<std::shared_ptr<MenuNode>, std::string> new_node(CommandCall const& call, menu_entries::Context const& context)
{
    auto kind = required(call, "kind", read_kind);
    if (!kind)
        return std::unexpected(std::move(kind.error()));
    auto options = member(call, "options");
    if (!options)
        return std::unexpected(std::move(options.error()));
    auto handler = optional(call, "handler", parse_channel_reference);
    if (!handler)
        return std::unexpected(std::move(handler.error()));
    auto node = menu_entries::from_options(*kind, *options, context);
    if (!node)
        return std::unexpected(invalid_args("options", call.command, node.error()));
    // Without a click_handler in the context, a given handler is read and checked but not
    // attached.
    if (*handler && context.click_handler)
        (*node)->set_click_handler(context.click_handler(**handler));
    return node;
}

std::expected<Insertion, std::string> insertion(CommandCall const& call, menu_entries::Context const& context, Placement placement)
{
    auto arguments = read(call, required("rid", json_reading::read_u32), required("kind", read_kind), required("items", read_any));
    if (!arguments)
        return std::unexpected(std::move(arguments.error()));
    auto const& [rid, kind, items] = *arguments;
    std::optional<std::size_t> position;
    // Position is not compared with the menu's item count here, so position 9 on a three-item menu
    // stays 9. End takes the count once the target is found.
    if (placement == Placement::Position) {
        auto read = required(call, "position", json_reading::read_u32);
        if (!read)
            return std::unexpected(std::move(read.error()));
        position = *read;
    } else if (placement == Placement::Front)
        position = 0;
    auto menu = target(&context.table, rid, kind, { MenuKind::Menu, MenuKind::Submenu });
    if (!menu)
        return std::unexpected(std::move(menu.error()));
    // items is checked only after the target menu resolves, so a bad rid is reported before a
    // non-array items.
    if (!items->is_array())
        return std::unexpected(invalid_args("items", call.command, json_reading::invalid_type(*items, "a sequence")));
    Insertion insertion { .menu = *menu, .items = {}, .position = position.value_or((*menu)->items().size()) };
    for (auto const& entry : *items) {
        // A reference to an item the page holds fails as any unknown resource id does.
        bool reference = entry.is_array();
        auto node = reference ? menu_entries::referenced(entry, context.table) : menu_entries::from_entry(entry, context);
        if (!node) {
            // Only a referenced entry whose error begins with the resource-id text passes it on
            // unchanged; all other failures, other reference errors included, are wrapped as an
            // items fault.
            bool unknown_id = reference && node.error().starts_with("The resource id ");
            // The first bad entry ends the call, and nodes built before it go away with the
            // unreturned Insertion.
            return std::unexpected(unknown_id ? node.error() : invalid_args("items", call.command, node.error()));
        }
        insertion.items.push_back(std::move(*node));
    }
    return insertion;
}

std::expected<IconChange, std::string> icon_change(CommandCall const& call, ResourceTable const& table)
{
    // Read one by one: GCC 12 takes an optional icon inside the tuple of read() for one
    // that may be used uninitialised.
    auto rid = required(call, "rid", json_reading::read_u32);
    if (!rid)
        return std::unexpected(std::move(rid.error()));
    auto kind = required(call, "kind", read_kind);
    if (!kind)
        return std::unexpected(std::move(kind.error()));
    // The icon is read before the target is resolved, so a bad icon is reported before a wrong
    // kind or unknown id. An absent icon gives nullopt.
    auto icon = optional(call, "icon", [&](json const& value) { return menu_entries::read_icon(value, table); });
    if (!icon)
        return std::unexpected(std::move(icon.error()));
    // Only Icon items qualify; any other kind fails with wrong_kind.
    auto node = target(&table, *rid, *kind, { MenuKind::Icon });
    if (!node)
        return std::unexpected(std::move(node.error()));
    return IconChange { std::move(*node), std::move(*icon) };
}

}
