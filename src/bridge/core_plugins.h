#pragma once

#include "bridge/async_command.h"
#include "bridge/bridge_host.h"
#include "bridge/plugin_registry.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvelant {

class Bridge;
class Channel;
class ChannelDataQueue;
class EventChannel;
class MenuHost;
class PageResources;
class WindowAccess;
struct AppContext;

// What the built-in plugins work with: each takes the parts it uses.
struct PluginEnvironment {
    // The parts of `bridge` and of its host; both outlive the plugins.
    PluginEnvironment(Bridge&, AppContext const&);

    AppContext const& context;
    // Where the commands that do not answer at once run.
    AsyncCommands async;
    EventChannel& events;
    // Channels to pages: their large payloads wait here until the page fetches them.
    ChannelDataQueue& channel_data;
    // Any thread. A channel to callback `callback` of web view `id`'s page.
    std::function<std::shared_ptr<Channel>(WebViewId id, std::uint32_t callback)> open_channel;

    // Main thread, all of them. What pages made through commands.
    PageResources& resources;
    // The labels and the current document of web view `id`, while it exists.
    std::function<std::optional<WebViewLabels>(WebViewId)> labels;
    WindowAccess& windows;
    MenuHost& menus;
};

// The built-in plugins in the order they are registered; the channel plugin comes last.
std::vector<Plugin> core_plugins(PluginEnvironment const&);

Plugin make_path_plugin(PluginEnvironment const&);
Plugin make_app_plugin(PluginEnvironment const&);
Plugin make_event_plugin(PluginEnvironment const&);
// The windows and web views; their commands wait for the main thread.
Plugin make_window_plugin(PluginEnvironment const&);
Plugin make_web_view_plugin(PluginEnvironment const&);
Plugin make_resources_plugin(PluginEnvironment const&);
Plugin make_image_plugin(PluginEnvironment const&);
Plugin make_menu_plugin(PluginEnvironment const&);

}
