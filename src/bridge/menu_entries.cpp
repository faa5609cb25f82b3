#include "bridge/menu_entries.h"

#include "bridge/channel.h"
#include "bridge/image_resource.h"
#include "bridge/menu_resource.h"
#include "config/json_value_reading.h"
#include "platform/rgba_size.h"
#include "shell/accelerator.h"

#include <nlohmann/json.hpp>

#include <array>

namespace orvelant::menu_entries {

namespace {

using nlohmann::json;
using namespace json_reading;

constexpr std::array predefined_names {
    std::pair { std::string_view("Separator"), PredefinedItemKind::Separator },
    std::pair { std::string_view("Copy"), PredefinedItemKind::Copy },
    std::pair { std::string_view("Cut"), PredefinedItemKind::Cut },
    std::pair { std::string_view("Paste"), PredefinedItemKind::Paste },
    std::pair { std::string_view("SelectAll"), PredefinedItemKind::SelectAll },
    std::pair { std::string_view("Undo"), PredefinedItemKind::Undo },
    std::pair { std::string_view("Redo"), PredefinedItemKind::Redo },
    std::pair { std::string_view("Minimize"), PredefinedItemKind::Minimize },
    std::pair { std::string_view("Maximize"), PredefinedItemKind::Maximize },
    std::pair { std::string_view("Fullscreen"), PredefinedItemKind::Fullscreen },
    std::pair { std::string_view("Hide"), PredefinedItemKind::Hide },
    std::pair { std::string_view("HideOthers"), PredefinedItemKind::HideOthers },
    std::pair { std::string_view("ShowAll"), PredefinedItemKind::ShowAll },
    std::pair { std::string_view("CloseWindow"), PredefinedItemKind::CloseWindow },
    std::pair { std::string_view("Quit"), PredefinedItemKind::Quit },
    std::pair { std::string_view("Services"), PredefinedItemKind::Services },
    std::pair { std::string_view("BringAllToFront"), PredefinedItemKind::BringAllToFront },
};

template<typename T>
using Result = std::expected<T, std::string>;

// An optional member of an options object, converted by `reader`; absent or null is none.
template<typename Reader>
auto optional_field(json const& object, std::string_view key, Reader reader)
    -> Result<std::optional<typename decltype(reader(std::declval<json const&>()))::value_type>>
{
    auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    auto read = reader(*found);
    if (!read)
        return std::unexpected(std::move(read.error()));
    return std::move(*read);
}

Result<AboutMetadata> read_about(json const& value, ResourceTable const& images)
{
    if (!value.is_object())
        return std::unexpected(invalid_type(value, "struct AboutMetadata"));
    AboutMetadata about;
    std::pair<std::string_view, std::optional<std::string>*> const texts[] = {
        { "name", &about.name },
        { "version", &about.version },
        { "shortVersion", &about.short_version },
        { "comments", &about.comments },
        { "copyright", &about.copyright },
        { "license", &about.license },
        { "website", &about.website },
        { "websiteLabel", &about.website_label },
        { "credits", &about.credits },
    };
    for (auto const& [key, field] : texts) {
        auto text = optional_field(value, key, read_string);
        if (!text)
            return std::unexpected(std::move(text.error()));
        *field = std::move(*text);
    }
    auto authors = optional_field(value, "authors", read_strings);
    if (!authors)
        return std::unexpected(std::move(authors.error()));
    about.authors = std::move(*authors);
    auto icon = optional_field(value, "icon", [&](json const& field) { return read_icon(field, images); });
    if (!icon)
        return std::unexpected(std::move(icon.error()));
    about.icon = std::move(*icon);
    return about;
}

// A predefined item: its name, or {"About": null | metadata}.
Result<std::shared_ptr<MenuNode>> read_predefined(json const& value, std::string_view app_name, ResourceTable const& images)
{
    if (value.is_object() && value.size() == 1 && value.contains("About")) {
        auto const& metadata = value.at("About");
        auto node = predefined_menu_node(PredefinedItemKind::About, app_name);
        if (!metadata.is_null()) {
            auto about = read_about(metadata, images);
            if (!about)
                return std::unexpected(std::move(about.error()));
            node->set_about(std::move(*about));
        }
        return node;
    }
    std::array<std::string_view, predefined_names.size() + 1> names;
    for (std::size_t index = 0; index < predefined_names.size(); ++index)
        names[index] = predefined_names[index].first;
    names.back() = "About";
    if (!value.is_string())
        return std::unexpected(invalid_type(value, "a predefined item name or {\"About\": metadata}"));
    auto index = read_one_of(value, names);
    if (!index)
        return std::unexpected(std::move(index.error()));
    if (*index == predefined_names.size())
        return predefined_menu_node(PredefinedItemKind::About, app_name);
    return predefined_menu_node(predefined_names[*index].second, app_name);
}

// The members every item kind reads: id, text, enabled, accelerator and handler.
Result<void> read_common(MenuNode& node, json const& options, Context const& context, bool text_required)
{
    if (options.contains("text") || text_required) {
        auto text = required_member(options, "text");
        if (!text)
            return std::unexpected(std::move(text.error()));
        auto read = read_string(**text);
        if (!read)
            return std::unexpected(std::move(read.error()));
        node.set_text(std::move(*read));
    }
    auto enabled = optional_field(options, "enabled", read_bool);
    if (!enabled)
        return std::unexpected(std::move(enabled.error()));
    if (*enabled)
        node.set_enabled(**enabled);
    auto accelerator = optional_field(options, "accelerator", read_accelerator);
    if (!accelerator)
        return std::unexpected(std::move(accelerator.error()));
    if (*accelerator)
        node.set_accelerator(std::move(*accelerator));
    auto handler = optional_field(options, "handler", parse_channel_reference);
    if (!handler)
        return std::unexpected(std::move(handler.error()));
    if (*handler && context.click_handler)
        node.set_click_handler(context.click_handler(**handler));
    return {};
}

Result<std::shared_ptr<MenuNode>> options_at(MenuKind, json const* options, Context const&, std::size_t level);
Result<std::shared_ptr<MenuNode>> entry_at(json const& entry, Context const&, std::size_t level);

// The entries of a node at `level` of the tree being built (its top is level 0). Deeper
// than a menu may nest fails before the entries are read, so that building never
// recurses further than that.
Result<void> append_entries(MenuNode& menu, json const& entries, Context const& context, std::size_t level)
{
    if (!entries.is_array())
        return std::unexpected(invalid_type(entries, "a sequence"));
    if (!entries.empty() && level >= max_menu_depth)
        return std::unexpected(std::string(menu_insert_error::too_deep));
    for (auto const& entry : entries) {
        auto item = entry_at(entry, context, level + 1);
        if (!item)
            return std::unexpected(std::move(item.error()));
        if (auto appended = menu.append(std::move(*item)); !appended)
            return std::unexpected(std::move(appended.error()));
    }
    return {};
}

// Failures that keep their own text when a nested entry fails: every other one reads as
// an entry matching no item shape.
bool keeps_its_text(std::string const& error)
{
    using namespace menu_insert_error;
    return error.starts_with("The resource id") || error == inside_itself || error == has_parent || error == too_deep;
}

Result<std::shared_ptr<MenuNode>> options_at(MenuKind kind, json const* options_member, Context const& context, std::size_t level)
{
    json const empty = json::object();
    json const& options = options_member ? *options_member : empty;
    if (!options.is_object())
        return std::unexpected(invalid_type(options, "struct " + std::string(menu_kind_name(kind)) + "Options"));
    std::string id;
    if (auto read = optional_field(options, "id", read_string); !read)
        return std::unexpected(std::move(read.error()));
    else if (*read)
        id = std::move(**read);

    std::shared_ptr<MenuNode> node;
    if (kind == MenuKind::Predefined) {
        auto item = required_member(options, "item");
        if (!item)
            return std::unexpected(std::move(item.error()));
        auto made = read_predefined(**item, context.app_name, context.table);
        if (!made)
            return std::unexpected(std::move(made.error()));
        node = std::move(*made);
        if (auto text = optional_field(options, "text", read_string); !text)
            return std::unexpected(std::move(text.error()));
        else if (*text)
            node->set_text(std::move(**text));
        if (auto accelerator = optional_field(options, "accelerator", read_accelerator); !accelerator)
            return std::unexpected(std::move(accelerator.error()));
        else if (*accelerator)
            node->set_accelerator(std::move(*accelerator));
        return node;
    }

    node = MenuNode::create(kind, std::move(id));
    if (kind != MenuKind::Menu) {
        if (auto common = read_common(*node, options, context, false); !common)
            return std::unexpected(std::move(common.error()));
    }
    if (kind == MenuKind::Check) {
        if (auto checked = optional_field(options, "checked", read_bool); !checked)
            return std::unexpected(std::move(checked.error()));
        else if (*checked)
            node->set_checked(**checked);
    }
    if (kind == MenuKind::Icon) {
        if (auto icon = optional_field(options, "icon", [&](json const& field) { return read_icon(field, context.table); }); !icon)
            return std::unexpected(std::move(icon.error()));
        else if (*icon)
            node->set_icon(std::move(*icon));
    }
    if (holds_items(kind)) {
        if (auto items = optional_field(options, "items", [](json const& value) { return Result<json const*>(&value); }); items && *items) {
            if (auto appended = append_entries(*node, ***items, context, level); !appended)
                return std::unexpected(std::move(appended.error()));
        }
    }
    return node;
}

Result<std::shared_ptr<MenuNode>> entry_at(json const& entry, Context const& context, std::size_t level)
{
    if (entry.is_array())
        return referenced(entry, context.table);
    if (!entry.is_object())
        return std::unexpected(no_matching_shape);
    MenuKind kind = MenuKind::MenuItem;
    if (entry.contains("items"))
        kind = MenuKind::Submenu;
    else if (entry.contains("item"))
        kind = MenuKind::Predefined;
    else if (entry.contains("checked"))
        kind = MenuKind::Check;
    else if (entry.contains("icon"))
        kind = MenuKind::Icon;
    else if (!entry.contains("text"))
        return std::unexpected(no_matching_shape);
    auto node = options_at(kind, &entry, context, level);
    if (!node && !keeps_its_text(node.error()))
        return std::unexpected(no_matching_shape);
    return node;
}

}

std::string const no_matching_shape = "data did not match any variant of untagged enum MenuItemEntry";

std::expected<std::shared_ptr<MenuNode>, std::string> referenced(json const& reference, ResourceTable& table)
{
    if (!reference.is_array() || (reference.size() != 2 && reference.size() != 3))
        return std::unexpected(invalid_type(reference, "a menu item reference [rid, kind]"));
    auto rid = read_u32(reference.front());
    if (!rid)
        return std::unexpected(std::move(rid.error()));
    auto kind_name = read_string(reference.back());
    if (!kind_name)
        return std::unexpected(std::move(kind_name.error()));
    auto kind = menu_kind_from_name(*kind_name);
    if (!kind)
        return std::unexpected("unknown variant `" + *kind_name + "`, expected one of `Menu`, `MenuItem`, `Predefined`, `Submenu`, `Check`, `Icon`");
    auto resource = table.get_as<MenuResource>(*rid);
    if (!resource || resource->node->kind() != *kind)
        return std::unexpected(invalid_resource_message(*rid));
    return resource->node;
}

std::expected<std::shared_ptr<MenuNode>, std::string> from_options(MenuKind kind, json const* options, Context const& context)
{
    return options_at(kind, options, context, 0);
}

std::expected<std::shared_ptr<MenuNode>, std::string> from_entry(json const& entry, Context const& context)
{
    return entry_at(entry, context, 0);
}

std::expected<MenuIcon, std::string> read_icon(json const& value, ResourceTable const& images)
{
    if (value.is_number()) {
        auto rid = read_u32(value);
        if (!rid)
            return std::unexpected(std::move(rid.error()));
        auto image = images.get_as<Image>(*rid);
        if (!image)
            return std::unexpected(invalid_resource_message(*rid));
        return MenuIcon { image->rgba, image->width, image->height };
    }
    if (!value.is_object())
        return std::unexpected(invalid_type(value, "struct Icon"));
    MenuIcon icon;
    for (auto [key, field] : { std::pair { "width", &icon.width }, std::pair { "height", &icon.height } }) {
        auto member = required_member(value, key);
        if (!member)
            return std::unexpected(std::move(member.error()));
        auto number = read_u32(**member);
        if (!number)
            return std::unexpected(std::move(number.error()));
        *field = *number;
    }
    auto rgba = required_member(value, "rgba");
    if (!rgba)
        return std::unexpected(std::move(rgba.error()));
    if (!(*rgba)->is_array())
        return std::unexpected(invalid_type(**rgba, "a sequence"));
    auto const expected = rgba_byte_count(icon.width, icon.height);
    if (!expected)
        return std::unexpected(expected.error());
    if ((*rgba)->size() != *expected)
        return std::unexpected(invalid_length((*rgba)->size(), "the 4 x " + std::to_string(icon.width) + " x " + std::to_string(icon.height) + " bytes of the icon"));
    icon.rgba.reserve((*rgba)->size());
    for (auto const& byte : **rgba) {
        auto read = read_u8(byte);
        if (!read)
            return std::unexpected(std::move(read.error()));
        icon.rgba.push_back(*read);
    }
    return icon;
}


std::expected<Shortcut, std::string> read_accelerator(json const& value)
{
    auto text = read_string(value);
    if (!text)
        return std::unexpected(std::move(text.error()));
    return parse_accelerator(*text);
}

}
