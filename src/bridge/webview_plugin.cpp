#include "bridge/command_arguments.h"
#include "bridge/core_plugins.h"
#include "bridge/window_json.h"
#include "bridge/window_target.h"
#include "config/json_value_reading.h"

namespace orvelant {

namespace {

using Json = nlohmann::ordered_json;

using WindowResult = window_json::Result;

AsyncArguments get_all_webviews(WindowAccess& windows)
{
    return [&windows](CommandCall const&) -> std::expected<MainThreadWork, std::string> {
        return window_work(windows, [](WindowAccess& windows, WebViewId) -> WindowResult {
            Json references = Json::array();
            for (auto const& window : windows.windows()) {
                if (window.web_view_label)
                    references.push_back(window_json::web_view_reference(window.label, *window.web_view_label));
            }
            return references;
        });
    };
}

// A command that reads `label` and answers about that web view.
AsyncArguments on_web_view(WindowAccess& windows, Json (*answer)(NativeWebView&))
{
    return [&windows, answer](CommandCall const& call) -> std::expected<MainThreadWork, std::string> {
        auto arguments = command_arguments::read(call, command_arguments::optional("label", json_reading::read_string));
        if (!arguments)
            return std::unexpected(std::move(arguments.error()));
        auto& [label] = *arguments;
        return window_work(windows, [answer, label = std::move(label)](WindowAccess& windows, WebViewId caller) -> WindowResult {
            auto id = target_web_view(windows, caller, label);
            if (!id)
                return std::unexpected(std::move(id.error()));
            return answer(*windows.web_view(*id));
        });
    };
}

}

Plugin make_web_view_plugin(PluginEnvironment const& environment)
{
    Plugin plugin { "webview", {} };
    auto& windows = environment.windows;
    auto add = [&](std::string_view command, AsyncArguments arguments) {
        plugin.commands.emplace(std::string(command), environment.async.on_main_thread(std::move(arguments)));
    };
    add("get_all_webviews", get_all_webviews(windows));
    add("webview_position", on_web_view(windows, [](NativeWebView& web_view) { return window_json::position(web_view.position()); }));
    add("webview_size", on_web_view(windows, [](NativeWebView& web_view) { return window_json::size(web_view.size()); }));
    return plugin;
}

}
