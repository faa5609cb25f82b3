#include "bridge_harness.h"

#include "shell/options_from_definition.h"

#include <gtest/gtest.h>

// The window and webview commands against the headless backend, called the way a local
// page in window `main` calls them.
namespace orvelant {
namespace {

using headless::HeadlessWebView;
using headless::HeadlessWindow;
using namespace bridge_testing;

std::string const local = "shell://localhost";

// A second window with its web view, both labelled `label`, built from the main
// window's definition with `adjust` applied.
HeadlessWindow& open_window(ShellHarness& harness, std::string const& label, std::function<void(WindowOptions&)> adjust = {})
{
    auto definition = harness.application->context().windows.front();
    definition.label = label;
    auto options = window_options_from(definition, {});
    options.center = false;
    if (adjust)
        adjust(options);
    auto web_view_options = web_view_options_from(definition, { harness.application->windows().app_data_dir() });
    EXPECT_TRUE(web_view_options);
    web_view_options->label = label;
    auto created = harness.application->windows().create_window_with_web_view(options, *web_view_options);
    EXPECT_TRUE(created) << created.error();
    return *harness.platform.window_by_label(label);
}

// Two displays side by side: the primary one with a panel, and one without a name at
// twice the density.
std::vector<MonitorInfo> two_monitors()
{
    return {
        MonitorInfo { "left", { { 0, 0 }, { 1920, 1080 } }, { { 0, 32 }, { 1920, 1048 } }, 1.0 },
        MonitorInfo { "", { { 1920, 0 }, { 2560, 1440 } }, { { 1920, 0 }, { 2560, 1400 } }, 2.0 },
    };
}

std::string const left_monitor = R"({"name":"left","size":{"width":1920,"height":1080},"position":{"x":0,"y":0},)"
                                 R"("workArea":{"position":{"x":0,"y":32},"size":{"width":1920,"height":1048}},"scaleFactor":1.0})";
std::string const right_monitor = R"({"name":null,"size":{"width":2560,"height":1440},"position":{"x":1920,"y":0},)"
                                  R"("workArea":{"position":{"x":1920,"y":0},"size":{"width":2560,"height":1400}},"scaleFactor":2.0})";

struct Call {
    std::string cmd;
    std::string body;
    // The exact JSON text of the answer, or the error message.
    std::string answer;
    bool ok { true };
};

// Sends every call from the main window's page in one step (after `setup`), and checks
// each answer once the loop has let the workers finish.
void expect_answers(ShellHarness& harness, std::vector<Call> const& calls, std::function<void(HeadlessWebView&)> setup = {})
{
    std::vector<std::shared_ptr<headless::SchemeExchange>> exchanges;
    harness.run([&](HeadlessWebView& web_view) {
        if (setup)
            setup(web_view);
        for (auto const& call : calls) {
            exchanges.push_back(harness.send(web_view, invoke(call.cmd, local, call.body)));
            // Window commands run on the task runtime, never inside the dispatching call.
            EXPECT_FALSE(exchanges.back()->response) << call.cmd << " " << call.body;
        }
    });
    ASSERT_EQ(exchanges.size(), calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        auto const& call = calls[i];
        auto const& exchange = *exchanges[i];
        ASSERT_TRUE(exchange.response) << call.cmd << " " << call.body;
        if (call.ok) {
            EXPECT_EQ(*exchange.response->header("Shell-Response"), "ok") << call.cmd << " " << call.body << ": " << exchange.response->body;
            EXPECT_EQ(exchange.response->body, call.answer) << call.cmd << " " << call.body;
        } else {
            EXPECT_EQ(error_text(exchange), call.answer) << call.cmd << " " << call.body;
        }
    }
}

TEST(WindowCommands, AnAbsentNullOrEmptyLabelNamesTheCallersWindowAnyOtherItsOwn)
{
    ShellHarness harness;
    expect_answers(harness,
        {
            { "plugin:window|title", "{}", R"("Orvelant")" },
            { "plugin:window|title", R"({"label":null})", R"("Orvelant")" },
            { "plugin:window|title", R"({"label":""})", R"("Orvelant")" },
            { "plugin:window|title", R"({"label":"second"})", R"("Second")" },
            { "plugin:window|title", R"({"label":"Second"})", "window not found", false },
            { "plugin:window|is_visible", R"({"label":"nowhere"})", "window not found", false },
            { "plugin:window|inner_size", R"({"label":"second"})", R"({"width":640,"height":480})" },
            { "plugin:webview|webview_size", "{}", R"({"width":1280,"height":800})" },
            { "plugin:webview|webview_size", R"({"label":""})", R"({"width":1280,"height":800})" },
            { "plugin:webview|webview_size", R"({"label":"second"})", R"({"width":640,"height":480})" },
            { "plugin:webview|webview_position", R"({"label":"second"})", R"({"x":0,"y":0})" },
            { "plugin:webview|webview_size", R"({"label":"nowhere"})", "webview not found", false },
        },
        [&](HeadlessWebView&) {
            open_window(harness, "second", [](WindowOptions& options) {
                options.title = "Second";
                options.inner_size = { 640, 480 };
            });
        });
}

TEST(WindowCommands, GeometryInPhysicalPixelsAndMonitorsInTheirJsonShape)
{
    ShellHarness harness;
    expect_answers(harness,
        {
            { "plugin:window|outer_position", "{}", R"({"x":100,"y":200})" },
            // The headless frame is a title bar above the content.
            { "plugin:window|inner_position", "{}", R"({"x":100,"y":230})" },
            { "plugin:window|inner_size", "{}", R"({"width":1280,"height":800})" },
            { "plugin:window|outer_size", "{}", R"({"width":1280,"height":830})" },
            { "plugin:window|outer_size", R"({"label":"second"})", R"({"width":1000,"height":600})" },
            { "plugin:window|scale_factor", "{}", "1.0" },
            { "plugin:window|theme", "{}", R"("light")" },
            { "plugin:window|theme", R"({"label":"second"})", R"("dark")" },
            { "plugin:window|current_monitor", "{}", left_monitor },
            // Mostly on the right-hand display.
            { "plugin:window|current_monitor", R"({"label":"second"})", right_monitor },
            { "plugin:window|primary_monitor", "{}", left_monitor },
            { "plugin:window|available_monitors", "{}", "[" + left_monitor + "," + right_monitor + "]" },
            { "plugin:window|monitor_from_point", R"({"x":1919.5,"y":1079})", left_monitor },
            { "plugin:window|monitor_from_point", R"({"x":1920,"y":0})", right_monitor },
            { "plugin:window|monitor_from_point", R"({"x":1920,"y":1440})", "null" },
            { "plugin:window|monitor_from_point", R"({"x":-0.5,"y":10})", "null" },
            { "plugin:window|cursor_position", "{}", R"({"x":2000.5,"y":12.25})" },
            { "plugin:window|get_all_windows", "{}", R"(["main","second"])" },
            { "plugin:webview|get_all_webviews", "{}", R"([{"window_label":"main","label":"main"},{"window_label":"second","label":"second"}])" },
        },
        [&](HeadlessWebView&) {
            harness.platform.set_monitors(two_monitors(), 0);
            harness.platform.set_cursor_position(PhysicalPoint { 2000.5, 12.25 });
            harness.platform.window_by_label("main")->set_outer_position({ 100, 200 });
            auto& second = open_window(harness, "second", [](WindowOptions& options) {
                options.inner_size = { 1000, 570 };
                options.theme = Theme::Dark;
            });
            second.set_outer_position({ 1500, 100 });
        });
}

TEST(WindowCommands, WithoutMonitorsThereIsNoCurrentOrPrimaryOneAndWithoutAPointerNoPosition)
{
    ShellHarness harness;
    expect_answers(harness,
        {
            { "plugin:window|current_monitor", "{}", "null" },
            { "plugin:window|primary_monitor", "{}", "null" },
            { "plugin:window|available_monitors", "{}", "[]" },
            { "plugin:window|cursor_position", "{}", "the display has no pointer", false },
        },
        [&](HeadlessWebView&) {
            harness.platform.set_monitors({}, std::nullopt);
            harness.platform.set_cursor_position(std::nullopt);
        });
}

TEST(WindowCommands, EachFlagReadsItsOwnPropertyOfTheWindow)
{
    struct Flag {
        std::string command;
        bool main;
        bool second;
    };
    std::vector<Flag> const flags {
        { "is_fullscreen", false, true },
        { "is_minimized", false, true },
        { "is_maximized", false, true },
        { "is_focused", true, false },
        { "is_decorated", true, false },
        { "is_resizable", true, false },
        { "is_maximizable", true, true },
        { "is_minimizable", true, false },
        { "is_closable", true, false },
        { "is_visible", true, false },
        { "is_enabled", true, true },
        { "is_always_on_top", false, true },
    };
    std::vector<Call> calls;
    for (auto const& flag : flags) {
        calls.push_back({ "plugin:window|" + flag.command, "{}", flag.main ? "true" : "false" });
        calls.push_back({ "plugin:window|" + flag.command, R"({"label":"second"})", flag.second ? "true" : "false" });
    }
    ShellHarness harness;
    expect_answers(harness, calls, [&](HeadlessWebView&) {
        auto& second = open_window(harness, "second", [](WindowOptions& options) {
            options.fullscreen = true;
            options.maximized = true;
            options.focus = false;
            options.decorations = false;
            options.resizable = false;
            options.minimizable = false;
            options.closable = false;
            options.visible = false;
            options.always_on_top = true;
        });
        second.minimize();
    });
}

TEST(WindowCommands, ToggleMaximizeFlipsAResizableWindowAndLeavesAFixedOneAlone)
{
    ShellHarness harness;
    HeadlessWindow* main = nullptr;
    HeadlessWindow* fixed = nullptr;
    std::vector<std::shared_ptr<headless::SchemeExchange>> answers;
    std::vector<bool> main_maximized;
    harness.run(
        [&](HeadlessWebView& web_view) {
            main = harness.platform.window_by_label("main");
            fixed = &open_window(harness, "fixed", [](WindowOptions& options) { options.resizable = false; });
            answers.push_back(harness.send(web_view, invoke("plugin:window|internal_toggle_maximize", local)));
            answers.push_back(harness.send(web_view, invoke("plugin:window|internal_toggle_maximize", local, R"({"label":"fixed"})")));
        },
        [&](HeadlessWebView& web_view) {
            main_maximized.push_back(main->is_maximized());
            EXPECT_FALSE(fixed->is_maximized());
            answers.push_back(harness.send(web_view, invoke("plugin:window|internal_toggle_maximize", local)));
        });
    main_maximized.push_back(main->is_maximized());
    EXPECT_EQ(main_maximized, (std::vector<bool> { true, false }));
    ASSERT_EQ(answers.size(), 3u);
    for (auto const& answer : answers)
        EXPECT_EQ(result_json(*answer), nullptr);
}

TEST(WindowCommands, ArgumentErrorsNameTheArgumentAndTheCommandFirstFailureFirst)
{
    ShellHarness harness;
    expect_answers(harness, {
                                { "plugin:window|title", R"({"label":5})", "invalid args `label` for command `title`: invalid type: integer `5`, expected a string", false },
                                { "plugin:window|is_visible", "[1]", "invalid args `label` for command `is_visible`: invalid type: array, expected a map", false },
                                { "plugin:window|monitor_from_point", "{}", "command monitor_from_point missing required key x", false },
                                { "plugin:window|monitor_from_point", R"({"x":1,"y":null})", "command monitor_from_point missing required key y", false },
                                { "plugin:window|monitor_from_point", R"({"x":"1","y":"2"})", "invalid args `x` for command `monitor_from_point`: invalid type: string \"1\", expected a number", false },
                                { "plugin:window|monitor_from_point", R"({"label":[],"x":"1"})", "invalid args `label` for command `monitor_from_point`: invalid type: array, expected a string", false },
                                // The arguments are read before the window is looked for.
                                { "plugin:window|monitor_from_point", R"({"label":"nowhere","y":2})", "command monitor_from_point missing required key x", false },
                                { "plugin:window|monitor_from_point", R"({"label":"nowhere","x":1,"y":2})", "window not found", false },
                                { "plugin:webview|webview_position", R"({"label":true})", "invalid args `label` for command `webview_position`: invalid type: boolean `true`, expected a string", false },
                                // A command without arguments reads none.
                                { "plugin:window|get_all_windows", R"({"label":5})", R"(["main"])" },
                            });
}

TEST(WindowCommands, BytesInsteadOfArgumentsFailEveryCommandThatReadsOne)
{
    ShellHarness harness;
    std::vector<std::shared_ptr<headless::SchemeExchange>> answers;
    harness.run([&](HeadlessWebView& web_view) {
        for (std::string cmd : { "plugin:window|title", "plugin:webview|webview_size", "plugin:window|get_all_windows" }) {
            auto request = invoke(cmd, local, "\x01\x02");
            std::erase_if(request.headers, [](auto const& header) { return header.first == "Content-Type"; });
            request.headers.emplace_back("Content-Type", "application/octet-stream");
            answers.push_back(harness.send(web_view, request));
        }
    });
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(error_text(*answers[0]), "command title expected a value for key label but the IPC call used a bytes payload");
    EXPECT_EQ(error_text(*answers[1]), "command webview_size expected a value for key label but the IPC call used a bytes payload");
    EXPECT_EQ(result_json(*answers[2]), nlohmann::json::array({ "main" }));
}

TEST(WindowCommands, EntriesThisBuildLeavesUnhandledAreNotFound)
{
    ShellHarness harness;
    std::vector<std::shared_ptr<headless::SchemeExchange>> answers;
    harness.run([&](HeadlessWebView& web_view) {
        for (std::string cmd : { "plugin:window|activity_name", "plugin:window|scene_identifier", "plugin:webview|internal_toggle_devtools" })
            answers.push_back(harness.send(web_view, invoke(cmd, local)));
    });
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(error_text(*answers[0]), "Command activity_name not found");
    EXPECT_EQ(error_text(*answers[1]), "Command scene_identifier not found");
    EXPECT_EQ(error_text(*answers[2]), "Command internal_toggle_devtools not found");
}

// A command in flight when its window goes: the work finds no window on its turn of the
// loop, answers so, and never reaches the released native window (the sanitizer builds
// would report it).
TEST(WindowCommands, AWindowDestroyedWhileACommandIsInFlightIsNotFound)
{
    ShellHarness harness;
    std::vector<std::shared_ptr<headless::SchemeExchange>> answers;
    harness.run([&](HeadlessWebView& web_view) {
        auto& doomed = open_window(harness, "doomed");
        for (std::string cmd : { "plugin:window|title", "plugin:window|outer_size", "plugin:window|internal_toggle_maximize", "plugin:webview|webview_size" })
            answers.push_back(harness.send(web_view, invoke(cmd, local, R"({"label":"doomed"})")));
        for (auto const& answer : answers)
            EXPECT_FALSE(answer->response);
        doomed.destroy();
    });
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(error_text(*answers[0]), "window not found");
    EXPECT_EQ(error_text(*answers[1]), "window not found");
    EXPECT_EQ(error_text(*answers[2]), "window not found");
    EXPECT_EQ(error_text(*answers[3]), "webview not found");
}

}
}
