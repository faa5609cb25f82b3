#include "bridge/command_arguments.h"
#include "bridge/core_plugins.h"
#include "bridge/window_json.h"
#include "bridge/window_target.h"
#include "bridge/window_task.h"
#include "config/json_value_reading.h"
#include "shell/monitor_lookup.h"

#include <string_view>

namespace orvelant {

namespace {

using Json = nlohmann::ordered_json;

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

std::expected<std::optional<std::string>, std::string> read_label(CommandCall const& call)
{
    return command_arguments::optional(call, "label", json_reading::read_string);
}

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
WindowArguments label_only(Answer answer)
{
    return [answer](CommandCall const& call) -> std::expected<WindowWork, std::string> {
        auto label = read_label(call);
        if (!label)
            return std::unexpected(std::move(label.error()));
        return on_window(std::move(*label), answer);
    };
}

std::expected<WindowWork, std::string> monitor_from_point(CommandCall const& call)
{
    auto label = read_label(call);
    if (!label)
        return std::unexpected(std::move(label.error()));
    auto x = command_arguments::required(call, "x", json_reading::read_number);
    if (!x)
        return std::unexpected(std::move(x.error()));
    auto y = command_arguments::required(call, "y", json_reading::read_number);
    if (!y)
        return std::unexpected(std::move(y.error()));
    return on_window(std::move(*label), [x = *x, y = *y](NativeWindow&, WindowAccess& windows) -> WindowResult {
        auto monitors = windows.monitors();
        return monitor_or_null(monitors, monitor_at(monitors, x, y));
    });
}

std::expected<WindowWork, std::string> get_all_windows(CommandCall const&)
{
    return [](WindowAccess& windows, WebViewId) -> WindowResult {
        Json labels = Json::array();
        for (auto const& window : windows.windows())
            labels.push_back(window.label);
        return labels;
    };
}

}

Plugin make_window_plugin(PluginEnvironment const& environment)
{
    Plugin plugin { "window", {} };
    auto add = [&](std::string_view command, WindowArguments arguments) {
        plugin.commands.emplace(std::string(command), window_task(environment.bridge, std::move(arguments)));
    };
    for (auto const& [command, query] : queries)
        add(command, label_only(query));
    for (auto const& [command, read] : flags) {
        add(command, label_only([read](NativeWindow& window, WindowAccess&) -> WindowResult { return (window.*read)(); }));
    }
    add("monitor_from_point", monitor_from_point);
    add("get_all_windows", get_all_windows);
    return plugin;
}

}
