#include "bridge/core_plugins.h"

#include "bridge/bridge.h"
#include "bridge/channel_plugin.h"

namespace orvelant {

PluginEnvironment::PluginEnvironment(Bridge& bridge, AppContext const& context)
    : context(context)
    , async(bridge.runtime(), bridge.loop())
    , events(bridge.events())
    , channel_data(bridge.channel_data())
    , open_channel([&bridge](WebViewId id, std::uint32_t callback) { return bridge.open_channel(id, callback); })
    , resources(bridge.resources())
    , labels([&host = bridge.host()](WebViewId id) { return host.labels(id); })
    , windows(bridge.host().window_access())
    , menus(bridge.host().menus())
{
}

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
    plugins.push_back(make_channel_plugin(environment.channel_data));
    return plugins;
}

}
