#include "bridge/command_arguments.h"
#include "bridge/core_plugins.h"
#include "bridge/window_json.h"
#include "bridge/window_target.h"
#include "bridge/window_task.h"
#include "config/json_value_reading.h"

namespace orvelant {

namespace {

using Json = nlohmann::ordered_json;

std::expected<WindowWork, std::string> get_all_webviews(CommandCall const&)
{
    return [](WindowAccess& windows, WebViewId) -> WindowResult {
        Json references = Json::array();
        for (auto const& window : windows.windows()) {
            if (window.web_view_label)
                references.push_back(window_json::web_view_reference(window.label, *window.web_view_label));
        }
        return references;
    };
}

// A command that reads `label` and answers about that web view.
WindowArguments on_web_view(Json (*answer)(NativeWebView&))
{
    return [answer](CommandCall const& call) -> std::expected<WindowWork, std::string> {
        auto label = command_arguments::optional(call, "label", json_reading::read_string);
        if (!label)
            return std::unexpected(std::move(label.error()));
        return [answer, label = std::move(*label)](WindowAccess& windows, WebViewId caller) -> WindowResult {
            auto id = target_web_view(windows, caller, label);
            if (!id)
                return std::unexpected(std::move(id.error()));
            return answer(*windows.web_view(*id));
        };
    };
}

}

Plugin make_web_view_plugin(PluginEnvironment const& environment)
{
    Plugin plugin { "webview", {} };
    auto& bridge = environment.bridge;
    plugin.commands.emplace("get_all_webviews", window_task(bridge, get_all_webviews));
    plugin.commands.emplace("webview_position",
        window_task(bridge, on_web_view([](NativeWebView& web_view) { return window_json::position(web_view.position()); })));
    plugin.commands.emplace("webview_size",
        window_task(bridge, on_web_view([](NativeWebView& web_view) { return window_json::size(web_view.size()); })));
    return plugin;
}

}
