#include "bridge_harness.h"

#include "bridge/event_channel.h"
#include "bridge/event_scripts.h"
#include "shell/options_from_definition.h"
#include "shell/window_event_producer.h"
#include "startup/build_context.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvelant {
namespace {

using headless::HeadlessWebView;
using headless::HeadlessWindow;
using namespace bridge_testing;
using nlohmann::json;

TEST(WindowEventProducer, MeasurementsRoundHalfAwayFromZeroAndClamp)
{
    struct SizeCase {
        LogicalSize content;
        double scale;
        json payload;
    };
    double const huge = 1e12;
    SizeCase const sizes[] {
        { { 640, 480 }, 1.0, { { "width", 640 }, { "height", 480 } } },
        { { 640, 480 }, 2.0, { { "width", 1280 }, { "height", 960 } } },
        { { 100.25, 50.5 }, 2.0, { { "width", 201 }, { "height", 101 } } },
        { { 333.3, 0.3 }, 1.5, { { "width", 500 }, { "height", 0 } } },
        { { 0.5, 0.49 }, 1.0, { { "width", 1 }, { "height", 0 } } },
        { { huge, -5 }, 2.0, { { "width", 4294967295u }, { "height", 0 } } },
    };
    for (auto const& each : sizes) {
        WindowEventProducer producer(1.0);
        auto message = producer.resized(each.content, each.scale);
        EXPECT_EQ(message.name, "shell://resize");
        EXPECT_EQ(message.audience, WindowEventAudience::Window);
        EXPECT_EQ(json::parse(message.payload), each.payload) << each.content.width << "x" << each.content.height << " @" << each.scale;
    }

    struct MoveCase {
        LogicalPosition frame;
        double scale;
        json payload;
    };
    MoveCase const moves[] {
        { { 10, 20 }, 2.0, { { "x", 20 }, { "y", 40 } } },
        { { -10.25, 10.25 }, 2.0, { { "x", -21 }, { "y", 21 } } },
        { { -0.4, 0.4 }, 1.0, { { "x", 0 }, { "y", 0 } } },
        { { huge, -huge }, 1.0, { { "x", std::numeric_limits<std::int32_t>::max() }, { "y", std::numeric_limits<std::int32_t>::min() } } },
    };
    for (auto const& each : moves) {
        WindowEventProducer producer(1.0);
        auto message = producer.moved(each.frame, each.scale);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->name, "shell://move");
        EXPECT_EQ(json::parse(message->payload), each.payload) << each.frame.x << "," << each.frame.y << " @" << each.scale;
    }

    // Drop positions stay in points, fractions and all, whatever the scale.
    WindowEventProducer producer(2.0);
    auto drop = producer.file_drop({ FileDropPhase::Drop, { "/tmp/a b.txt", "/tmp/c" }, 300.5, 200 });
    EXPECT_EQ(drop.name, "shell://drag-drop");
    EXPECT_EQ(drop.audience, WindowEventAudience::Label);
    EXPECT_EQ(json::parse(drop.payload), (json { { "paths", { "/tmp/a b.txt", "/tmp/c" } }, { "position", { { "x", 300.5 }, { "y", 200.0 } } } }));
    EXPECT_TRUE(json::parse(drop.payload)["position"]["y"].is_number_float());
    auto over = producer.file_drop({ FileDropPhase::Over, { "/tmp/ignored" }, 1, 2 });
    EXPECT_EQ(json::parse(over.payload), (json { { "position", { { "x", 1.0 }, { "y", 2.0 } } } }));
    EXPECT_EQ(producer.file_drop({ FileDropPhase::Leave, {}, 0, 0 }).payload, "null");
    EXPECT_EQ(producer.file_drop({ FileDropPhase::Enter, { "/p" }, 0, 0 }).name, "shell://drag-enter");
}

TEST(WindowEventProducer, MovesScaleAndThemeOnlyWhenTheyChange)
{
    WindowEventProducer producer(1.0);
    // A position that rounds to the one reported is the same position.
    EXPECT_TRUE(producer.moved({ 10, 10 }, 1.0));
    EXPECT_FALSE(producer.moved({ 10, 10 }, 1.0));
    EXPECT_FALSE(producer.moved({ 10.2, 9.9 }, 1.0));
    EXPECT_TRUE(producer.moved({ 11, 10 }, 1.0));
    // The same points on another scale are another physical position.
    EXPECT_TRUE(producer.moved({ 11, 10 }, 2.0));

    // The factor the window was made with is already known.
    EXPECT_FALSE(producer.scale_factor_changed(1.0, { 640, 480 }));
    auto scaled = producer.scale_factor_changed(2.0, { 640, 480 });
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->name, "shell://scale-change");
    EXPECT_EQ(json::parse(scaled->payload), (json { { "scaleFactor", 2.0 }, { "size", { { "width", 1280 }, { "height", 960 } } } }));
    EXPECT_FALSE(producer.scale_factor_changed(2.0, { 800, 600 }));
    EXPECT_TRUE(producer.scale_factor_changed(2.0 + 0x1p-51, { 640, 480 }));

    auto dark = producer.theme_changed(Theme::Dark);
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->payload, R"("dark")");
    EXPECT_FALSE(producer.theme_changed(Theme::Dark));
    auto light = producer.theme_changed(Theme::Light);
    ASSERT_TRUE(light);
    EXPECT_EQ(light->payload, R"("light")");
    EXPECT_EQ(light->name, "shell://theme-changed");

    EXPECT_EQ(producer.focus_changed(true).name, "shell://focus");
    EXPECT_EQ(producer.focus_changed(false).name, "shell://blur");
}

TEST(WindowEventProducerDeathTest, AnInvalidScaleFactorIsFatal)
{
    for (double bad : { 0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e-310 }) {
        EXPECT_EXIT(
            {
                WindowEventProducer producer(1.0);
                producer.resized({ 1, 1 }, bad);
            },
            testing::ExitedWithCode(101), "assertion failed: validate_scale_factor\\(scale_factor\\)")
            << bad;
    }
}

// The product application on the headless backend, with the main window's page loaded
// and listeners registered straight through the event channel.
struct WindowEventsHarness {
    ShellHarness bridge;
    std::vector<RunEventKind> run_events;

    WindowEventsHarness()
    {
        auto context = build_context(product_context_source(), AssetTable {});
        bridge.application = std::make_unique<Application>(ShellBuilder::with_invoke_key(key), std::move(*context), bridge.platform,
            [this](Application&, RunEvent& event) { run_events.push_back(event.kind); });
    }

    void then(std::function<void()> action) { bridge.platform.loop().add_user_action(std::move(action)); }
    HeadlessWindow* window() { return bridge.platform.window_by_label("main"); }
    HeadlessWebView* web_view() { return bridge.platform.web_view_by_label("main"); }
    EventChannel& events() { return bridge.application->bridge().events(); }

    void open_page()
    {
        web_view()->load_url("shell://localhost/index.html");
        web_view()->client().on_page_load(PageLoadEvent::Started, "shell://localhost/index.html");
    }

    ListenerId listen(std::string const& event, ListenerTarget target, std::string const& web_view_label = "main")
    {
        auto* shell_window = bridge.application->windows().find_by_label(web_view_label);
        auto id = events().listen(shell_window->id(), web_view_label, event, target, 5);
        EXPECT_TRUE(id) << id.error();
        return id.value_or(0);
    }

    // The emission scripts the main page has been handed since `from`.
    std::vector<std::string> deliveries(std::size_t from = 0)
    {
        std::vector<std::string> found;
        auto const& evaluated = web_view()->evaluated();
        for (std::size_t i = from; i < evaluated.size(); ++i) {
            if (evaluated[i].find("__internal_unstable_listeners_function_id__") != std::string::npos)
                found.push_back(evaluated[i]);
        }
        return found;
    }

    std::expected<int, RunError> run() { return bridge.application->run(); }
};

TEST(CloseRequest, WithoutAPageListenerTheWindowClosesAndTheRunEnds)
{
    WindowEventsHarness harness;
    harness.then([&] {
        harness.open_page();
        // Hearing of the close is not holding it: only a listener of this window holds.
        harness.listen("shell://close-requested", { TargetKind::Any, "" });
        harness.listen("shell://close-requested", { TargetKind::Window, "other" });
        harness.listen("shell://close-requested", { TargetKind::Webview, "main" });
        harness.window()->sink().on_close_requested();
    });
    auto status = harness.run();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
    using enum RunEventKind;
    EXPECT_EQ(harness.run_events, (std::vector<RunEventKind> { Ready, CloseRequested, ExitRequested, Exit }));
    EXPECT_TRUE(harness.bridge.application->windows().empty());
    // The closed page's listeners went with it.
    EXPECT_EQ(harness.events().registry().size(), 0u);
}

TEST(CloseRequest, AWindowListenerHoldsEveryRequestUntilItStopsListening)
{
    for (TargetKind kind : { TargetKind::Window, TargetKind::WebviewWindow }) {
        WindowEventsHarness harness;
        ListenerId held = 0;
        std::size_t before = 0;
        harness.then([&] {
            harness.open_page();
            held = harness.listen("shell://close-requested", { kind, "main" });
            before = harness.web_view()->evaluated().size();
            harness.window()->sink().on_close_requested();
        });
        harness.then([&] {
            EXPECT_FALSE(harness.window()->destroyed());
            // Held again: the hold is per request, and the page still listens.
            harness.window()->sink().on_close_requested();
        });
        harness.then([&] {
            EXPECT_FALSE(harness.window()->destroyed());
            std::vector<ListenerId> ids { held };
            auto request = event_emission_script("shell://close-requested", "null", ids);
            EXPECT_EQ(harness.deliveries(before), (std::vector<std::string> { request, request }));
            harness.events().unlisten("shell://close-requested", held);
            harness.window()->sink().on_close_requested();
        });
        auto status = harness.run();
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, 0);
        using enum RunEventKind;
        // The application saw every request; the last one was not held.
        EXPECT_EQ(harness.run_events, (std::vector<RunEventKind> { Ready, CloseRequested, CloseRequested, CloseRequested, ExitRequested, Exit }))
            << static_cast<int>(kind);
        EXPECT_TRUE(harness.bridge.application->windows().empty());
    }
}

TEST(CloseRequest, ANewDocumentNoLongerHoldsWhatTheLastOneHeld)
{
    WindowEventsHarness harness;
    harness.then([&] {
        harness.open_page();
        harness.listen("shell://close-requested", { TargetKind::Window, "main" });
        // A reload: the new document has registered nothing yet.
        harness.web_view()->client().on_page_load(PageLoadEvent::Started, "shell://localhost/index.html");
        EXPECT_EQ(harness.events().registry().size(), 0u);
        harness.window()->sink().on_close_requested();
    });
    auto status = harness.run();
    ASSERT_TRUE(status);
    EXPECT_TRUE(harness.bridge.application->windows().empty());
}

TEST(CloseRequest, TheApplicationMayHoldAlsoWithoutAPage)
{
    WindowEventsHarness harness;
    int requests = 0;
    auto context = build_context(product_context_source(), AssetTable {});
    harness.bridge.application = std::make_unique<Application>(ShellBuilder::with_invoke_key(key), std::move(*context), harness.bridge.platform,
        [&](Application&, RunEvent& event) {
            if (event.kind == RunEventKind::CloseRequested && ++requests == 1)
                event.prevent();
        });
    harness.then([&] { harness.window()->sink().on_close_requested(); });
    harness.then([&] {
        EXPECT_FALSE(harness.window()->destroyed());
        harness.window()->sink().on_close_requested();
    });
    auto status = harness.run();
    ASSERT_TRUE(status);
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(harness.bridge.application->windows().empty());
}

TEST(WindowEvents, ReachTheListenersTheirAudienceNames)
{
    WindowEventsHarness harness;
    std::map<std::string, ListenerId> ids;
    std::size_t before = 0;
    harness.then([&] {
        harness.open_page();
        ids["resize"] = harness.listen("shell://resize", { TargetKind::Window, "main" });
        // A web-view listener hears the drag events, addressed to the label, but not
        // the window's own.
        ids["resize-webview"] = harness.listen("shell://resize", { TargetKind::Webview, "main" });
        ids["drop"] = harness.listen("shell://drag-drop", { TargetKind::Webview, "main" });
        ids["move"] = harness.listen("shell://move", { TargetKind::WebviewWindow, "main" });
        ids["theme"] = harness.listen("shell://theme-changed", { TargetKind::Any, "" });
        before = harness.web_view()->evaluated().size();
        auto& sink = harness.window()->sink();
        sink.on_resized({ 640, 480 }, 1.5);
        sink.on_moved({ 5, 6 }, 1.0);
        sink.on_moved({ 5, 6 }, 1.0);
        sink.on_theme_changed(Theme::Dark);
        sink.on_theme_changed(Theme::Dark);
        // Nobody listens for these.
        sink.on_focus_changed(true);
        sink.on_scale_factor_changed(2.0, { 640, 480 });
        harness.web_view()->client().on_file_drop({ FileDropPhase::Drop, { "/home/u/order.pdf" }, 12.5, 40 });
    });
    harness.then([&] { harness.bridge.application->quit(); });
    ASSERT_TRUE(harness.run());
    std::vector<ListenerId> none;
    EXPECT_EQ(harness.deliveries(before), (std::vector<std::string> {
        event_emission_script("shell://resize", R"({"height":720,"width":960})", std::vector<ListenerId> { ids["resize"] }),
        event_emission_script("shell://move", R"({"x":5,"y":6})", std::vector<ListenerId> { ids["move"] }),
        event_emission_script("shell://theme-changed", R"("dark")", std::vector<ListenerId> { ids["theme"] }),
        event_emission_script("shell://drag-drop", R"({"paths":["/home/u/order.pdf"],"position":{"x":12.5,"y":40.0}})", std::vector<ListenerId> { ids["drop"] }),
    }));
}

TEST(WindowEvents, CreationIsAnnouncedToOtherPagesAndDestructionToListenersElsewhere)
{
    WindowEventsHarness harness;
    std::size_t before = 0;
    harness.then([&] {
        harness.open_page();
        harness.listen("shell://window-created", { TargetKind::Any, "" });
        harness.listen("shell://webview-created", { TargetKind::Any, "" });
        harness.listen("shell://destroyed", { TargetKind::Window, "second" });
        before = harness.web_view()->evaluated().size();
        auto definition = harness.bridge.application->context().windows.front();
        definition.label = "second";
        auto options = window_options_from(definition, {});
        auto web_view_options = web_view_options_from(definition, { harness.bridge.application->windows().app_data_dir() });
        ASSERT_TRUE(web_view_options);
        web_view_options->label = "second";
        ASSERT_TRUE(harness.bridge.application->windows().create_window_with_web_view(options, *web_view_options));
        harness.bridge.platform.window_by_label("second")->destroy();
    });
    harness.then([&] { harness.bridge.application->quit(); });
    ASSERT_TRUE(harness.run());
    auto delivered = harness.deliveries(before);
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_NE(delivered[0].find(R"('shell://webview-created', payload: {"label":"second"})"), std::string::npos) << delivered[0];
    EXPECT_NE(delivered[1].find(R"('shell://window-created', payload: {"label":"second"})"), std::string::npos) << delivered[1];
    EXPECT_NE(delivered[2].find(R"('shell://destroyed', payload: null)"), std::string::npos) << delivered[2];
}

}
}
