#include "bridged_page.h"
#include "e2e_harness.h"

#include "bridge/bridge.h"
#include "bridge/channel_plugin.h"
#include "bridge/core_plugins.h"
#include "bridge/page_scripts.h"
#include "startup/build_context.h"
#include "config/command_authority.h"
#include "config/security_policy.h"
#include "platform/gtk/gtk_window.h"

#include <gtest/gtest.h>

#include <regex>

// The window and webview commands from a local page in a real GTK window labelled
// `main`: what the page is told against what the X server says.
namespace orvelant::e2e {
namespace {

constexpr WindowId window_id = 3000;
std::string const invoke_key = "e2e-window-key-00000";
std::string const title = "Orvelant window commands probe";

// The one window and its web view, as the application would show them to commands.
class OneWindowHost final : public OneViewHost, public WindowAccess {
public:
    OneWindowHost()
        : OneViewHost(window_id)
    {
    }

    NativeWindow* shown_window { nullptr };

    WindowAccess& window_access() override { return *this; }

    std::vector<WindowListing> windows() const override
    {
        if (!shown_window)
            return {};
        return { { window_id, "main", view ? std::optional<std::string>("main") : std::nullopt } };
    }
    std::optional<WindowId> window_labelled(std::string_view label) const override
    {
        return shown_window && label == "main" ? std::optional(window_id) : std::nullopt;
    }
    std::optional<WebViewId> web_view_labelled(std::string_view label) const override
    {
        return view && label == "main" ? std::optional(window_id) : std::nullopt;
    }
    NativeWindow* window(WindowId id) const override { return id == window_id ? shown_window : nullptr; }
    NativeWebView* web_view(WebViewId id) const override { return id == window_id ? view : nullptr; }
    std::optional<std::string> window_label(WindowId id) const override
    {
        return window(id) ? std::optional<std::string>("main") : std::nullopt;
    }
    std::optional<std::string> web_view_label(WebViewId id) const override
    {
        return web_view(id) ? std::optional<std::string>("main") : std::nullopt;
    }
    std::vector<MonitorInfo> monitors() const override { return platform().monitors(); }
    std::optional<std::size_t> primary_monitor() const override { return platform().primary_monitor(); }
    std::optional<PhysicalPoint> cursor_position() const override { return platform().cursor_position(); }
};

struct WindowPage {
    OneWindowHost host;
    AppContext context { *build_context(product_context_source(), AssetTable {}) };
    Bridge bridge { host, host.poster(), *context.authority, context.security, invoke_key, platform().os_name() };
    BridgedClient client { bridge, window_id };
    BridgedWindow shown { window_id, title, bridge, client };
    std::unique_ptr<NativeWindow>& window { shown.window };
    std::unique_ptr<NativeWebView>& view { shown.view };

    WindowPage()
    {
        PluginEnvironment environment { bridge, context };
        bridge.plugins().add(make_window_plugin(environment));
        bridge.plugins().add(make_web_view_plugin(environment));
        bridge.plugins().add(make_channel_plugin(bridge.channel_data()));
        host.shown_window = window.get();
        host.view = view.get();
    }

    ~WindowPage()
    {
        host.view = nullptr;
        host.shown_window = nullptr;
    }

    bool load(std::string const& url) { return shown.load(client, url); }

    // Calls `cmd` from the page; the value the promise settled with, and whether it
    // resolved.
    std::pair<bool, nlohmann::json> call(std::string const& cmd, std::string const& arguments = "{}")
    {
        static int next_id = 0;
        int id = ++next_id;
        auto from = client.messages.size();
        // The value as it came, arrays included (the fixture's own call() summarises them).
        auto tag = std::to_string(id);
        view->evaluate_script("__SHELL_INTERNALS__.invoke('" + cmd + "', " + arguments + ").then("
            "(value) => report({ type: 'result', id: " + tag + ", ok: true, value }),"
            "(value) => report({ type: 'result', id: " + tag + ", ok: false, value }))");
        for (auto result = client.wait_for_message("result", from); result; result = client.wait_for_message("result", from)) {
            if (result->body["id"] == id)
                return { result->body["ok"].get<bool>(), result->body["value"] };
            from = client.messages.size();
        }
        return { false, "no answer" };
    }

};

int xwininfo_field(std::string const& output, std::string const& field)
{
    std::smatch match;
    if (!std::regex_search(output, match, std::regex(field + R"(:\s+(-?\d+))")))
        return -1;
    return std::stoi(match[1]);
}

nlohmann::json position(int x, int y)
{
    return { { "x", x }, { "y", y } };
}

nlohmann::json size(int width, int height)
{
    return { { "width", width }, { "height", height } };
}

TEST(WindowCommands, GettersFromALocalPageAgreeWithTheXServer)
{
    WindowPage page;
    ASSERT_TRUE(page.load("shell://localhost/bridge.html"));
    page.window->set_outer_position({ 123, 77 });
    std::string info;
    std::string id = run_command("xdotool search --name '" + title + "'");
    ASSERT_FALSE(id.empty());
    auto where = "xwininfo -id " + id.substr(0, id.find('\n'));
    ASSERT_TRUE(run_until([&] {
        info = run_command(where);
        return xwininfo_field(info, "Absolute upper-left X") == 123 && xwininfo_field(info, "Absolute upper-left Y") == 77;
    })) << info;
    int x = xwininfo_field(info, "Absolute upper-left X");
    int y = xwininfo_field(info, "Absolute upper-left Y");
    int width = xwininfo_field(info, "Width");
    int height = xwininfo_field(info, "Height");
    double scale = page.window->scale_factor();

    // Without a window manager the X window is the whole frame; the content fills its
    // width and sits at its bottom, below the menu bar when there is one.
    auto inner = page.call("plugin:window|inner_size");
    ASSERT_TRUE(inner.first) << inner.second;
    EXPECT_EQ(inner.second, size(static_cast<int>(640 * scale), static_cast<int>(480 * scale)));
    int content_height = inner.second["height"].get<int>();
    EXPECT_EQ(page.call("plugin:window|outer_position"), std::pair(true, position(x, y)));
    EXPECT_EQ(page.call("plugin:window|outer_size"), std::pair(true, size(width, height)));
    EXPECT_EQ(page.call("plugin:window|inner_position"), std::pair(true, position(x, y + height - content_height)));
    EXPECT_EQ(inner.second["width"], width);
    EXPECT_EQ(page.call("plugin:webview|webview_position"), std::pair(true, position(0, height - content_height)));
    EXPECT_EQ(page.call("plugin:webview|webview_size"), inner);
    EXPECT_EQ(page.call("plugin:window|scale_factor"), std::pair(true, nlohmann::json(scale)));
    EXPECT_EQ(page.call("plugin:window|title"), std::pair(true, nlohmann::json(title)));
    EXPECT_EQ(page.call("plugin:window|is_visible"), std::pair(true, nlohmann::json(true)));

    // The display as the X server has it: one screen, the window on it.
    std::string root = run_command("xwininfo -root");
    auto monitors = page.call("plugin:window|available_monitors");
    ASSERT_TRUE(monitors.first && monitors.second.size() == 1) << monitors.second;
    auto const& monitor = monitors.second[0];
    EXPECT_EQ(monitor["size"], size(xwininfo_field(root, "Width"), xwininfo_field(root, "Height"))) << root;
    EXPECT_EQ(monitor["position"], position(0, 0));
    EXPECT_EQ(monitor["scaleFactor"], scale);
    EXPECT_TRUE(monitor.contains("workArea") && monitor["workArea"].contains("size")) << monitor;
    EXPECT_EQ(page.call("plugin:window|current_monitor"), std::pair(true, monitor));
    EXPECT_EQ(page.call("plugin:window|primary_monitor"), std::pair(true, monitor));
    EXPECT_EQ(page.call("plugin:window|monitor_from_point", "{ x: 5000, y: 5000 }"), std::pair(true, nlohmann::json(nullptr)));

    // The pointer where xdotool put it.
    run_command("xdotool mousemove 301 203");
    ASSERT_TRUE(run_until([&] { return page.call("plugin:window|cursor_position") == std::pair(true, position(301, 203)); }))
        << page.call("plugin:window|cursor_position").second;

    EXPECT_EQ(page.call("plugin:window|get_all_windows"), std::pair(true, nlohmann::json::array({ "main" })));
    EXPECT_EQ(page.call("plugin:webview|get_all_webviews"),
        std::pair(true, nlohmann::json::array({ { { "window_label", "main" }, { "label", "main" } } })));
    EXPECT_EQ(page.call("plugin:window|title", "{ label: 'elsewhere' }"), std::pair(false, nlohmann::json("window not found")));
}

// The answer comes from a worker of the task runtime; the page's promise settles on
// either route.
TEST(WindowCommands, AnAnswerFromTheTaskRuntimeSettlesThePagesPromise)
{
    WindowPage page;
    ASSERT_TRUE(page.load("shell://localhost/bridge.html"));
    EXPECT_EQ(page.call("plugin:window|title"), std::pair(true, nlohmann::json(title)));
    ASSERT_TRUE(page.load("shell://localhost/bridge-no-fetch.html"));
    EXPECT_EQ(page.call("plugin:window|title"), std::pair(true, nlohmann::json(title)));
    EXPECT_EQ(page.call("plugin:webview|webview_size", "{ label: 'nowhere' }"), std::pair(false, nlohmann::json("webview not found")));
    std::size_t messages = 0;
    for (auto const& message : page.client.messages)
        messages += message.body.contains("cmd");
    EXPECT_EQ(messages, 2u);
}

}
}
