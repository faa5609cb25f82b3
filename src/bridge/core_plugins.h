#pragma once

#include "bridge/plugin_registry.h"

#include <vector>

namespace orvelant {

class Bridge;
struct AppContext;

// What the built-in plugins work with.
struct PluginEnvironment {
    Bridge& bridge;
    AppContext const& context;
};

// The built-in plugins in the order they are registered; the channel plugin comes last.
std::vector<Plugin> core_plugins(PluginEnvironment const&);

Plugin make_path_plugin(PluginEnvironment const&);
Plugin make_app_plugin(PluginEnvironment const&);
Plugin make_event_plugin(PluginEnvironment const&);
// The windows and web views, through BridgeHost::window_access(); their commands run on
// the bridge's task runtime.
Plugin make_window_plugin(PluginEnvironment const&);
Plugin make_web_view_plugin(PluginEnvironment const&);
Plugin make_resources_plugin(PluginEnvironment const&);
Plugin make_image_plugin(PluginEnvironment const&);
Plugin make_menu_plugin(PluginEnvironment const&);

}
