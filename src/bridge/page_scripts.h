#pragma once

#include "bridge/template_fill.h"
#include "platform/navigation_button.h"

#include <initializer_list>

#include <string>
#include <string_view>
#include <vector>

namespace orvelant {

struct SecurityPolicy;

struct PageScriptSettings {
    std::string window_label;
    std::string web_view_label;
    bool use_https_scheme { false };
    bool zoom_hotkeys_enabled { false };
};

// The transport's page half, with the per-run invoke key in its closure. Rendered once
// per process.
std::string render_transport_script(std::string_view invoke_key);

// Every script a new document of the main frame gets, in injection order: message shim
// first, bridge object, transport (the given rendered text), metadata, core, path, event
// plugin, drag regions, print, and the zoom keys last when enabled. `os_name` is the
// backend's (Platform::os_name).
std::vector<std::string> page_scripts(PageScriptSettings const&, SecurityPolicy const&, std::string_view os_name,
    std::string const& transport_script);

// A compiled-in script template with its placeholders filled.
std::string render_script_template(std::string_view text, std::initializer_list<TemplateValue> values);

// Dispatches the event to the element under the pointer as a mouse event, and moves
// back or forward in the history on a release the page did not cancel.
std::string navigation_button_script(NavigationButtonEvent const&);

}
