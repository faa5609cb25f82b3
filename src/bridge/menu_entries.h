#pragma once

#include "bridge/resource_table.h"
#include "shell/menu_model.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Menus and items from what a page sends: the options of a new item, the entries of an
// `items` list, references to items the page holds, icons and accelerators.
namespace orvelant::menu_entries {

// What building from a page's JSON needs around it.
struct Context {
    // The calling web view's table: where referenced items are looked up.
    ResourceTable& table;
    // Completes the labels of predefined items that name the application.
    std::string_view app_name;
    // Makes the click handler that sends an item's clicks to the page callback `channel`.
    std::function<std::function<void(MenuNode&)>(std::uint32_t channel)> click_handler;
};

// The message of an entry of `items` that matches none of the item shapes.
extern std::string const no_matching_shape;

// The node a page holds as [rid, kind] or [rid, id, kind]. Fails with the reader's
// message for a malformed reference, "The resource id {} is invalid." for an id the table
// does not hold as a menu node of that kind.
std::expected<std::shared_ptr<MenuNode>, std::string> referenced(nlohmann::json const& reference, ResourceTable&);

// A new node of `kind` from the options object of `new` (null: all defaults).
std::expected<std::shared_ptr<MenuNode>, std::string> from_options(MenuKind, nlohmann::json const* options, Context const&);

// The node of one entry of `items`: a reference, or the options of a new item whose
// shape tells its kind (`items`: submenu, `item`: predefined, `checked`: check, `icon`:
// icon, else a plain item).
std::expected<std::shared_ptr<MenuNode>, std::string> from_entry(nlohmann::json const& entry, Context const&);

// An icon as RGBA pixels: {"rgba": [bytes], "width": w, "height": h}, or the id of an
// image the page made with the image commands, looked up in `images` (its pixels are
// copied: the page may close the image while the menu keeps showing it).
std::expected<MenuIcon, std::string> read_icon(nlohmann::json const&, ResourceTable const& images);

// An accelerator's text, as "CmdOrCtrl+Shift+K".
std::expected<Shortcut, std::string> read_accelerator(nlohmann::json const&);

}
