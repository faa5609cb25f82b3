#include "bridge/core_plugins.h"

#include "bridge/bridge.h"
#include "bridge/channel_plugin.h"

namespace orvelant {

std::vector<Plugin> core_plugins(PluginEnvironment const& environment)
{
    std::vector<Plugin> plugins;
    plugins.push_back(make_path_plugin(environment));
    plugins.push_back(make_event_plugin(environment));
    plugins.push_back(make_window_plugin(environment));
    plugins.push_back(make_web_view_plugin(environment));
    plugins.push_back(make_app_plugin(environment));
    plugins.push_back(make_resources_plugin(environment));
    plugins.push_back(make_image_plugin(environment));
    plugins.push_back(make_menu_plugin(environment));
    plugins.push_back(make_channel_plugin(environment.bridge.channel_data()));
    return plugins;
}

}
