/*
 * Turns the JSON text of a window definition into a WindowDefinition. read_members first bounds
 * the nesting depth, then streams the text through the library's parser callback to collect every
 * top-level key and value in document order, repeats included. parse_window_definition looks each
 * key up in the fields table. Each row pairs a field's accepted spellings with an apply
 * instantiation bound to a member pointer and a reader. Unknown or repeated fields stop the parse
 * with an error, and each accepted value overwrites the default already held by a fresh
 * WindowDefinition.
 */
#include "config/window_definition.h"

#include "platform/text/utf8_text.h"
#include "config/bounded_json.h"
#include "config/json_value_reading.h"
#include "config/window_field_readers.h"

#include <nlohmann/json.hpp>

#include <array>
#include <type_traits>
#include <vector>

namespace orvelant {

namespace {

using nlohmann::json;
using FieldApplier = std::expected<void, std::string> (*)(json const&, WindowDefinition&);

// Detects std::optional members, so apply can treat JSON null as clearing them. A non-optional
// member passes null on to its reader, which then decides whether to refuse it.
template<typename T>
inline constexpr bool is_optional = false;
template<typename T>
inline constexpr bool is_optional<std::optional<T>> = true;

// Stores what `reader` makes of the value in `member`; an optional member takes
// null as absent.
template<auto member, auto reader>
std::expected<void, std::string> apply(json const& value, WindowDefinition& definition)
{
    // The reference points into the caller's definition. A failing read returns before the
    // assignment, so the member keeps its earlier value.
    auto& target = definition.*member;
    if constexpr (is_optional<std::remove_cvref_t<decltype(target)>>) {
        if (value.is_null()) {
            target.reset();
            return {};
        }
    }
    // The reader returns std::expected, and its value must be assignable to the member. For an
    // optional member, the plain value is wrapped on assignment.
    auto parsed = reader(value);
    if (!parsed)
        return std::unexpected(std::move(parsed.error()));
    target = std::move(*parsed);
    return {};
}

// One row of the key table. An empty alias means the field has no such spelling, and both the
// lookup and the error list skip it.
struct Field {
    // The camel-case key; errors name the field by it.
    std::string_view key;
    // For example, "user-agent" for the userAgent field.
    std::string_view kebab_alias;
    std::string_view snake_alias;
    FieldApplier apply;

    // In the order the "unknown field" error lists them.
    std::array<std::string_view, 3> forms() const { return { kebab_alias, key, snake_alias }; }
};

using W = WindowDefinition;
using namespace json_reading;
using namespace window_field_readers;

// The count in the array type must equal the number of rows. A row's position is also its flag
// index in parse_window_definition, so every spelling of a field shares one duplicate check. Only
// disableInputAccessoryView has a snake-case alias.
constexpr std::array<Field, 61> fields { {
    { "label", "", "", apply<&W::label, read_string> },
    { "create", "", "", apply<&W::create, read_bool> },
    { "url", "", "", apply<&W::url, read_window_url> },
    { "userAgent", "user-agent", "", apply<&W::user_agent, read_string> },
    { "dragDropEnabled", "drag-drop-enabled", "", apply<&W::drag_drop_enabled, read_bool> },
    { "center", "", "", apply<&W::center, read_bool> },
    { "x", "", "", apply<&W::x, read_number> },
    { "y", "", "", apply<&W::y, read_number> },
    { "width", "", "", apply<&W::width, read_number> },
    { "height", "", "", apply<&W::height, read_number> },
    { "minWidth", "min-width", "", apply<&W::min_width, read_number> },
    { "minHeight", "min-height", "", apply<&W::min_height, read_number> },
    { "maxWidth", "max-width", "", apply<&W::max_width, read_number> },
    { "maxHeight", "max-height", "", apply<&W::max_height, read_number> },
    { "preventOverflow", "prevent-overflow", "", apply<&W::prevent_overflow, read_prevent_overflow> },
    { "resizable", "", "", apply<&W::resizable, read_bool> },
    { "maximizable", "", "", apply<&W::maximizable, read_bool> },
    { "minimizable", "", "", apply<&W::minimizable, read_bool> },
    { "closable", "", "", apply<&W::closable, read_bool> },
    { "title", "", "", apply<&W::title, read_string> },
    { "fullscreen", "", "", apply<&W::fullscreen, read_bool> },
    { "focus", "", "", apply<&W::focus, read_bool> },
    { "focusable", "", "", apply<&W::focusable, read_bool> },
    { "transparent", "", "", apply<&W::transparent, read_bool> },
    { "maximized", "", "", apply<&W::maximized, read_bool> },
    { "visible", "", "", apply<&W::visible, read_bool> },
    { "decorations", "", "", apply<&W::decorations, read_bool> },
    { "alwaysOnBottom", "always-on-bottom", "", apply<&W::always_on_bottom, read_bool> },
    { "alwaysOnTop", "always-on-top", "", apply<&W::always_on_top, read_bool> },
    { "visibleOnAllWorkspaces", "visible-on-all-workspaces", "", apply<&W::visible_on_all_workspaces, read_bool> },
    { "contentProtected", "content-protected", "", apply<&W::content_protected, read_bool> },
    { "skipTaskbar", "skip-taskbar", "", apply<&W::skip_taskbar, read_bool> },
    { "windowClassname", "", "", apply<&W::window_classname, read_string> },
    { "theme", "", "", apply<&W::theme, read_theme> },
    { "titleBarStyle", "title-bar-style", "", apply<&W::title_bar_style, read_title_bar_style> },
    { "trafficLightPosition", "traffic-light-position", "", apply<&W::traffic_light_position, read_logical_position> },
    { "hiddenTitle", "hidden-title", "", apply<&W::hidden_title, read_bool> },
    { "acceptFirstMouse", "accept-first-mouse", "", apply<&W::accept_first_mouse, read_bool> },
    { "tabbingIdentifier", "tabbing-identifier", "", apply<&W::tabbing_identifier, read_string> },
    { "additionalBrowserArgs", "additional-browser-args", "", apply<&W::additional_browser_args, read_string> },
    { "shadow", "", "", apply<&W::shadow, read_bool> },
    { "windowEffects", "window-effects", "", apply<&W::window_effects, window_effects_from_json> },
    { "incognito", "", "", apply<&W::incognito, read_bool> },
    { "parent", "", "", apply<&W::parent, read_string> },
    { "proxyUrl", "proxy-url", "", apply<&W::proxy_url, read_proxy_url> },
    { "zoomHotkeysEnabled", "zoom-hotkeys-enabled", "", apply<&W::zoom_hotkeys_enabled, read_bool> },
    { "browserExtensionsEnabled", "browser-extensions-enabled", "", apply<&W::browser_extensions_enabled, read_bool> },
    { "useHttpsScheme", "use-https-scheme", "", apply<&W::use_https_scheme, read_bool> },
    { "devtools", "", "", apply<&W::devtools, read_bool> },
    { "backgroundColor", "background-color", "", apply<&W::background_color, colour_from_json> },
    { "backgroundThrottling", "background-throttling", "", apply<&W::background_throttling, read_background_throttling> },
    { "javascriptDisabled", "javascript-disabled", "", apply<&W::javascript_disabled, read_bool> },
    { "allowLinkPreview", "allow-link-preview", "", apply<&W::allow_link_preview, read_bool> },
    { "disableInputAccessoryView", "disable-input-accessory-view", "disable_input_accessory_view",
        apply<&W::disable_input_accessory_view, read_bool> },
    { "dataDirectory", "data-directory", "", apply<&W::data_directory, read_string> },
    { "dataStoreIdentifier", "data-store-identifier", "", apply<&W::data_store_identifier, read_data_store_identifier> },
    { "scrollBarStyle", "scroll-bar-style", "", apply<&W::scroll_bar_style, read_scroll_bar_style> },
    { "activityName", "activity-name", "", apply<&W::activity_name, read_string> },
    { "createdByActivityName", "created-by-activity-name", "", apply<&W::created_by_activity_name, read_string> },
    { "requestedBySceneIdentifier", "requested-by-scene-identifier", "",
        apply<&W::requested_by_scene_identifier, read_string> },
    { "generalAutofillEnabled", "general-autofill-enabled", "", apply<&W::general_autofill_enabled, read_bool> },
} };

// Linear search over every row and its forms; the first row with a matching form wins. Empty forms
// are skipped, so an empty key is not taken for a missing alias.
std::optional<std::size_t> field_index(std::string_view key)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        for (auto form : fields[i].forms()) {
            if (!form.empty() && form == key)
                return i;
        }
    }
    return std::nullopt;
}

// Lists every non-empty form, kebab alias first, then the camel key, then the snake alias. For
// example: "unknown field `foo`, expected one of `label`, `create`, `url`, `user-agent`,
// `userAgent`, ...".
std::string unknown_field(std::string_view key)
{
    std::string text = "unknown field `" + std::string(key) + "`, expected one of ";
    bool first = true;
    for (auto const& field : fields) {
        for (auto form : field.forms()) {
            if (form.empty())
                continue;
            // first is cleared only after a form has been written, so no separator ever leads the
            // list.
            text += first ? "`" : ", `";
            text += form;
            text += "`";
            first = false;
        }
    }
    return text;
}

// One top-level key, with a copy of its value as the parser built it.
struct Member {
    std::string key;
    json value;
};

// The top-level members in document order, repeated keys included: a JSON object
// value keeps only one of them, but a repeated field must be refused.
std::expected<std::vector<Member>, std::string> read_members(std::string_view json_text)
{
    std::vector<Member> members;
    std::string key;
    // The callback returns true for every event, so the parser keeps every element and still
    // builds the whole document.
    auto collect = [&](int depth, json::parse_event_t event, json& parsed) {
        // Events at depth 1 belong to top-level members; anything deeper is part of a member's
        // value. object_end and array_end at this depth deliver a member whose value is a finished
        // object or array.
        if (depth != 1)
            return true;
        // The key is held until its value's event arrives, which comes next in document order.
        if (event == json::parse_event_t::key)
            key = parsed.get<std::string>();
        else if (event == json::parse_event_t::value || event == json::parse_event_t::object_end
            || event == json::parse_event_t::array_end)
            members.push_back({ key, parsed });
        return true;
    };

    // The members are copied out of the parser, recursively: deep nesting must be
    // refused before anything is built.
    if (json_nesting_depth(json_text) > max_json_depth)
        return std::unexpected(json_too_deep_message());
    json document;
    try {
        // On malformed text the parser throws. Members already collected are then dropped with the
        // error return.
        document = json::parse(json_text, collect);
    } catch (json::exception const& error) {
        // Drop the library's "[json.exception.parse_error.101] " tag.
        std::string_view message = error.what();
        if (message.starts_with('[')) {
            if (auto end = message.find("] "); end != std::string_view::npos)
                message.remove_prefix(end + 2);
        }
        // The reader quotes what it last read, which may end inside a character; the text
        // goes back to the page as JSON, so it must stay UTF-8.
        return std::unexpected(to_valid_utf8(message));
    }
    // A top-level array also yields depth-1 value events, paired with whatever key was last seen.
    // The collected members only count when the root is an object.
    if (!document.is_object())
        return std::unexpected(invalid_type(document, "a window definition object"));
    return members;
}

}

std::expected<WindowDefinition, std::string> parse_window_definition(std::string_view json_text)
{
    auto members = read_members(json_text);
    if (!members)
        return std::unexpected(std::move(members.error()));

    WindowDefinition definition;
    // One flag per row of fields, indexed by field_index's result. Camel, kebab and snake
    // spellings of a field therefore share a single flag.
    std::array<bool, fields.size()> seen {};
    for (auto const& [key, value] : *members) {
        // Keys are matched exactly, case included. "UserAgent", for example, is an unknown field.
        auto index = field_index(key);
        if (!index)
            return std::unexpected(unknown_field(key));
        auto const& field = fields[*index];
        // The error names the camel-case key whichever spelling repeated it. For example,
        // {"userAgent": "a", "user-agent": "b"} gives "duplicate field `userAgent`".
        if (seen[*index])
            return std::unexpected("duplicate field `" + std::string(field.key) + "`");
        seen[*index] = true;
        // Members apply in document order. The first reader that fails ends the parse, and no
        // partial definition is returned.
        if (auto applied = field.apply(value, definition); !applied)
            return std::unexpected(std::move(applied.error()));
    }
    // Fields whose keys were absent keep the defaults from WindowDefinition's member initialisers.
    return definition;
}

}
