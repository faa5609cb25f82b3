#include "bridge/command_arguments.h"
#include "bridge/core_plugins.h"
#include "bridge/window_json.h"
#include "bridge/window_target.h"
#include "config/json_value_reading.h"
#include "shell/monitor_lookup.h"

#include <string_view>

namespace orvelant {

namespace {

using Json = nlohmann::ordered_json;
using WindowResult = window_json::Result;
using command_arguments::optional;
using command_arguments::required;

// What a command answers about its target window, asked on the main thread.
using WindowQuery = WindowResult (*)(NativeWindow&, WindowAccess&);

Json monitor_or_null(std::vector<MonitorInfo> const& monitors, std::optional<std::size_t> index)
{
    return index && *index < monitors.size() ? window_json::monitor(monitors[*index]) : Json(nullptr);
}

WindowResult current_monitor(NativeWindow& window, WindowAccess& windows)
{
    auto monitors = windows.monitors();
    return monitor_or_null(monitors, monitor_of(monitors, { window.outer_position(), window.outer_size() }));
}

WindowResult primary_monitor(NativeWindow&, WindowAccess& windows)
{
    return monitor_or_null(windows.monitors(), windows.primary_monitor());
}

WindowResult available_monitors(NativeWindow&, WindowAccess& windows)
{
    Json list = Json::array();
    for (auto const& monitor : windows.monitors())
        list.push_back(window_json::monitor(monitor));
    return list;
}

WindowResult cursor_position(NativeWindow&, WindowAccess& windows)
{
    auto position = windows.cursor_position();
    if (!position)
        return std::unexpected("the display has no pointer");
    return window_json::position(*position);
}

// The double-click of a drag region: a window the user cannot resize keeps its size.
WindowResult toggle_maximize(NativeWindow& window, WindowAccess&)
{
    if (window.is_resizable())
        window.set_maximized(!window.is_maximized());
    return Json(nullptr);
}

struct Query {
    std::string_view command;
    WindowQuery query;
};

constexpr Query queries[] = {
    { "title", [](NativeWindow& window, WindowAccess&) -> WindowResult { return window.title(); } },
    { "theme", [](NativeWindow& window, WindowAccess&) -> WindowResult { return window_json::theme(window.theme()); } },
    { "scale_factor", [](NativeWindow& window, WindowAccess&) -> WindowResult { return window.scale_factor(); } },
    { "inner_position", [](NativeWindow& window, WindowAccess&) -> WindowResult { return window_json::position(window.inner_position()); } },
    { "outer_position", [](NativeWindow& window, WindowAccess&) -> WindowResult { return window_json::position(window.outer_position()); } },
    { "inner_size", [](NativeWindow& window, WindowAccess&) -> WindowResult { return window_json::size(window.inner_size()); } },
    { "outer_size", [](NativeWindow& window, WindowAccess&) -> WindowResult { return window_json::size(window.outer_size()); } },
    { "current_monitor", current_monitor },
    { "primary_monitor", primary_monitor },
    { "available_monitors", available_monitors },
    { "cursor_position", cursor_position },
    { "internal_toggle_maximize", toggle_maximize },
};

struct Flag {
    std::string_view command;
    bool (NativeWindow::*read)() const;
};

constexpr Flag flags[] = {
    { "is_fullscreen", &NativeWindow::is_fullscreen },
    { "is_minimized", &NativeWindow::is_minimized },
    { "is_maximized", &NativeWindow::is_maximized },
    { "is_focused", &NativeWindow::is_focused },
    { "is_decorated", &NativeWindow::is_decorated },
    { "is_resizable", &NativeWindow::is_resizable },
    { "is_maximizable", &NativeWindow::is_maximizable },
    { "is_minimizable", &NativeWindow::is_minimizable },
    { "is_closable", &NativeWindow::is_closable },
    { "is_visible", &NativeWindow::is_visible },
    { "is_enabled", &NativeWindow::is_enabled },
    { "is_always_on_top", &NativeWindow::is_always_on_top },
};

// The work of a command on its target window.
template<typename Answer>
WindowWork on_window(std::optional<std::string> label, Answer answer)
{
    return [answer, label = std::move(label)](WindowAccess& windows, WebViewId caller) -> WindowResult {
        auto id = target_window(windows, caller, label);
        if (!id)
            return std::unexpected(std::move(id.error()));
        return answer(*windows.window(*id), windows);
    };
}

// A command whose one argument is `label`.
template<typename Answer>
AsyncArguments label_only(WindowAccess& windows, Answer answer)
{
    return [&windows, answer](CommandCall const& call) -> std::expected<MainThreadWork, std::string> {
        auto arguments = command_arguments::read(call, optional("label", json_reading::read_string));
        if (!arguments)
            return std::unexpected(std::move(arguments.error()));
        auto& [label] = *arguments;
        return window_work(windows, on_window(std::move(label), answer));
    };
}

AsyncArguments monitor_from_point(WindowAccess& windows)
{
    return [&windows](CommandCall const& call) -> std::expected<MainThreadWork, std::string> {
        auto arguments = command_arguments::read(call, optional("label", json_reading::read_string),
            required("x", json_reading::read_number), required("y", json_reading::read_number));
        if (!arguments)
            return std::unexpected(std::move(arguments.error()));
        auto& [label, x, y] = *arguments;
        return window_work(windows, on_window(std::move(label), [x, y](NativeWindow&, WindowAccess& windows) -> WindowResult {
            auto monitors = windows.monitors();
            return monitor_or_null(monitors, monitor_at(monitors, x, y));
        }));
    };
}

AsyncArguments get_all_windows(WindowAccess& windows)
{
    return [&windows](CommandCall const&) -> std::expected<MainThreadWork, std::string> {
        return window_work(windows, [](WindowAccess& windows, WebViewId) -> WindowResult {
            Json labels = Json::array();
            for (auto const& window : windows.windows())
                labels.push_back(window.label);
            return labels;
        });
    };
}

}

Plugin make_window_plugin(PluginEnvironment const& environment)
{
    Plugin plugin { "window", {} };
    auto& windows = environment.windows;
    auto add = [&](std::string_view command, AsyncArguments arguments) {
        plugin.commands.emplace(std::string(command), environment.async.on_main_thread(std::move(arguments)));
    };
    for (auto const& [command, query] : queries)
        add(command, label_only(windows, query));
    for (auto const& [command, read] : flags) {
        add(command, label_only(windows, [read](NativeWindow& window, WindowAccess&) -> WindowResult { return (window.*read)(); }));
    }
    add("monitor_from_point", monitor_from_point(windows));
    add("get_all_windows", get_all_windows(windows));
    return plugin;
}

}
