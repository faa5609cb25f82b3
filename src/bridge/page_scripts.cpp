/*
 * Builds the JavaScript texts injected into pages by filling compiled-in templates from
 * script_sources with per-page values. Strings such as labels, the OS name and the scheme are
 * first turned into JSON literals by json_text, so they reach the script as quoted strings, while
 * whole script bodies are inserted as they are. page_scripts assembles the ordered list for a new
 * document from the already-rendered transport text plus the rendered metadata, core and plugin
 * scripts. navigation_button_script turns a platform mouse-button event into a script carrying one
 * JSON event object.
 */
#include "bridge/page_scripts.h"

#include "bridge/script_sources.h"
#include "bridge/template_fill.h"
#include "config/security_policy.h"
#include "platform/fatal.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace orvelant {

namespace {

// Labels and names come from configuration; text that is not UTF-8 must still render.
std::string json_text(nlohmann::json const& value)
{
    // The value is dumped with no indentation (-1) and error_handler_t::replace, so bytes that are
    // not valid UTF-8 become U+FFFD instead of making dump throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string render(std::string_view text, std::initializer_list<TemplateValue> values)
{
    return render_script_template(text, values);
}

char const* pattern_name(IpcPattern pattern)
{
    switch (pattern) {
    case IpcPattern::Brownfield:
        return "brownfield";
    case IpcPattern::Isolation:
        return "isolation";
    }
    // This line is reached only for a value outside the enumerators, such as one cast from an
    // integer, and it falls back to the brownfield name.
    return "brownfield";
}

std::string core_script(PageScriptSettings const& settings, SecurityPolicy const& policy, std::string const& os)
{
    // The pattern object is dumped as JSON, for example {"pattern":"isolation"} for the isolation
    // pattern.
    std::string pattern = render(scripts::pattern,
        { { "__TEMPLATE_pattern__", json_text({ { "pattern", pattern_name(policy.pattern) } }) } });
    std::string callbacks_invoke = render(scripts::callbacks_invoke,
        {
            { "__TEMPLATE_os_name__", os },
            { "__TEMPLATE_protocol_scheme__", json_text(settings.use_https_scheme ? "https" : "http") },
        });
    return render(scripts::core,
        {
            { "__RAW_freeze_prototype__", policy.freeze_prototype ? std::string(scripts::freeze_prototype) : "" },
            { "__RAW_pattern_script__", std::move(pattern) },
            { "__RAW_ipc_script__", std::string(scripts::ipc) },
            { "__RAW_core_script__", std::move(callbacks_invoke) },
            { "__RAW_event_initialization_script__", std::string(scripts::event_delivery) },
        });
}

double whole_non_negative(double coordinate)
{
    return std::max(0.0, std::floor(coordinate));
}

}

// The transport is the same on every system.
std::string render_transport_script(std::string_view invoke_key)
{
    return render(scripts::invoke_transport,
        {
            { "__TEMPLATE_invoke_key__", json_text(invoke_key) },
            { "__RAW_process_ipc_message_fn__", std::string(scripts::process_ipc_message) },
        });
}

std::vector<std::string> page_scripts(PageScriptSettings const& settings, SecurityPolicy const& policy,
    std::string_view os_name, std::string const& transport_script)
{
    // The OS name is quoted once here and reused by the core, drag-regions and zoom-keys scripts,
    // so each gets the same JSON string literal.
    std::string os = json_text(os_name);
    // The order of this list is the injection order. transport_script goes in verbatim, as
    // render_transport_script already produced it.
    std::vector<std::string> list {
        std::string(scripts::message_shim),
        std::string(scripts::bridge_object),
        transport_script,
        render(scripts::metadata,
            {
                { "__RAW_window_label__", json_text(settings.window_label) },
                { "__RAW_web_view_label__", json_text(settings.web_view_label) },
            }),
        core_script(settings, policy, os),
        render(scripts::path, { { "__TEMPLATE_sep__", json_text("/") }, { "__TEMPLATE_delimiter__", json_text(":") } }),
        render(scripts::event_plugin,
            { { "__RAW_unregister_listener_function__", std::string(scripts::unregister_listener) } }),
        render(scripts::drag_regions, { { "__TEMPLATE_os_name__", os } }),
        std::string(scripts::print),
    };
    // The list holds nine scripts, or ten with the zoom keys.
    if (settings.zoom_hotkeys_enabled)
        list.push_back(render(scripts::zoom_keys, { { "__TEMPLATE_os_name__", os } }));
    return list;
}

// The templates are compiled in and every one is rendered by the unit tests, so a
// failure here is a broken build, not a condition to report.
std::string render_script_template(std::string_view text, std::initializer_list<TemplateValue> values)
{
    auto filled = fill_template(text, std::span(values.begin(), values.size()));
    if (!filled)
        fatal_assertion(filled.error());
    return std::move(*filled);
}

std::string navigation_button_script(NavigationButtonEvent const& event)
{
    // Pointer positions are floored and clamped at 0: for example, x = -3.7 becomes 0 and x = 12.9
    // becomes 12.
    double x = whole_non_negative(event.x);
    double y = whole_non_negative(event.y);
    // screenX keeps the view's offset on the screen. With screen_x 500 and x 12.9, the page gets x
    // 12 and screenX 500 - 12.9 + 12 = 499.1.
    nlohmann::json pressed {
        { "type", event.press ? "mousedown" : "mouseup" },
        { "button", event.button },
        { "buttons", event.buttons_mask },
        { "detail", event.click_count },
        { "x", x },
        { "y", y },
        // The view's place on the screen plus the coordinates the page receives.
        { "screenX", event.screen_x - event.x + x },
        { "screenY", event.screen_y - event.y + y },
        { "ctrlKey", event.ctrl },
        { "metaKey", event.meta },
        { "shiftKey", event.shift },
        { "altKey", event.alt },
    };
    // The event object is dumped as a single JSON literal into the navigation_button template.
    return render(scripts::navigation_button, { { "__TEMPLATE_event__", json_text(pressed) } });
}

}
