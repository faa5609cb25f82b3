#include "bridge/bridge.h"
#include "platform/headless/headless_platform.h"
#include "shell/menu_model.h"
#include "startup/application.h"
#include "startup/run_app.h"

#include "headless_checks.h"
#include "thrown_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace orvelant {

namespace {

using headless::HeadlessPlatform;

AppContext test_context()
{
    auto context = build_context(product_context_source(), AssetTable {});
    EXPECT_TRUE(context) << context.error();
    return std::move(*context);
}

// Plays the run loop with scripted user actions and records what the application
// callback saw.
struct Harness {
    HeadlessPlatform platform;
    std::vector<RunEventKind> events;
    std::function<void(RunEvent&)> react;
    std::unique_ptr<Application> application;

    explicit Harness(AppContext context = test_context(), ShellBuilder builder = ShellBuilder::with_invoke_key(std::string(20, 'k')))
    {
        application = std::make_unique<Application>(std::move(builder), std::move(context), platform,
            [this](Application&, RunEvent& event) {
                events.push_back(event.kind);
                if (react)
                    react(event);
            });
    }

    // Checks the run's teardown once the application has gone.
    ~Harness()
    {
        application.reset();
        testing_support::expect_clean_teardown(platform);
    }
    Harness(Harness const&) = delete;
    Harness& operator=(Harness const&) = delete;

    void then(std::function<void()> action) { platform.loop().add_user_action(std::move(action)); }
    headless::HeadlessWindow* main_window() { return platform.window_by_label("main"); }
    long count(RunEventKind kind) const { return std::count(events.begin(), events.end(), kind); }
};

// An object a page made for the whole run, which says when it is released.
struct ReleaseFlag final : Resource {
    explicit ReleaseFlag(bool& released)
        : m_released(released)
    {
    }
    ~ReleaseFlag() override { m_released = true; }

private:
    bool& m_released;
};

void hold_until_released(Application& application, bool& released)
{
    application.bridge().resources().table(ResourceOwner::Application, 0)->add(std::make_shared<ReleaseFlag>(released));
}

}

TEST(Application, ReadyCreatesTheMainWindowCentredWithItsPage)
{
    Harness harness;
    harness.then([&] {
        auto* window = harness.main_window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->title(), "Orvelant");
        EXPECT_EQ(window->inner_size(), (PhysicalSize { 1280, 800 }));
        // Work area 1920 x 1048 at y 32: centred, integer division.
        EXPECT_EQ(window->outer_position(), (PhysicalPosition { 320, 32 + 124 }));
        EXPECT_EQ(window->options().constraints.min_width, 1024);
        EXPECT_EQ(window->options().constraints.min_height, 640);
        EXPECT_TRUE(window->is_visible());
        ASSERT_TRUE(window->options().icon);
        EXPECT_EQ(window->options().icon->rgba.size(), 4096u);

        auto* web_view = harness.platform.web_view_by_label("main");
        ASSERT_NE(web_view, nullptr);
        EXPECT_EQ(web_view->loaded(), std::vector<std::string> { "https://app.orvelant.com/" });
        EXPECT_TRUE(web_view->focused());
        EXPECT_EQ(web_view->options().custom_schemes, (std::vector<std::string> { "shell", "ipc" }));
        EXPECT_EQ(web_view->options().script_message_handler, "ipc");
        EXPECT_TRUE(web_view->options().data_store.persistent);
        EXPECT_GE(harness.platform.activations(), 1);
        ASSERT_NE(harness.platform.installed_menu(), nullptr);
        harness.application->quit();
    });
    auto status = harness.application->run();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
    EXPECT_FALSE(harness.platform.loop().stalled());
}

TEST(Application, ClosingTheOnlyWindowExitsWithZeroAfterReleasingResources)
{
    Harness harness;
    bool released = false;
    harness.then([&] { hold_until_released(*harness.application, released); });
    harness.then([&] { harness.main_window()->sink().on_close_requested(); });
    auto status = harness.application->run();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(released);
    EXPECT_EQ(harness.count(RunEventKind::CloseRequested), 1);
    EXPECT_EQ(harness.count(RunEventKind::ExitRequested), 1);
    EXPECT_EQ(harness.count(RunEventKind::Exit), 1);
    EXPECT_FALSE(harness.platform.loop().stalled());
}

TEST(Application, QuitEndsWithoutCloseOrExitRequest)
{
    Harness harness;
    harness.then([&] { harness.platform.menu_sink()->on_menu_node(*predefined_menu_node(PredefinedItemKind::Quit, ""), harness.main_window()->id()); });
    auto status = harness.application->run();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(harness.count(RunEventKind::CloseRequested), 0);
    EXPECT_EQ(harness.count(RunEventKind::ExitRequested), 0);
    EXPECT_EQ(harness.count(RunEventKind::Exit), 1);
}

TEST(Application, CloseWindowItemIsQueuedNotHandledInline)
{
    Harness harness;
    harness.then([&] {
        auto* window = harness.main_window();
        harness.platform.menu_sink()->on_menu_node(*predefined_menu_node(PredefinedItemKind::CloseWindow, ""), window->id());
        EXPECT_FALSE(window->destroyed());
        EXPECT_EQ(harness.count(RunEventKind::CloseRequested), 0);
    });
    auto status = harness.application->run();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(harness.count(RunEventKind::CloseRequested), 1);
}

TEST(Application, PreventedCloseKeepsTheWindowAndVetoedExitKeepsTheLoop)
{
    Harness harness;
    int closes = 0;
    harness.react = [&](RunEvent& event) {
        if (event.kind == RunEventKind::CloseRequested && ++closes == 1)
            event.prevent();
        if (event.kind == RunEventKind::ExitRequested)
            event.prevent();
    };
    harness.then([&] { harness.main_window()->sink().on_close_requested(); });
    harness.then([&] {
        EXPECT_NE(harness.main_window(), nullptr);
        harness.main_window()->sink().on_close_requested();
    });
    auto status = harness.application->run();
    ASSERT_TRUE(status);
    // The exit was vetoed, so the loop ran dry instead of ending.
    EXPECT_TRUE(harness.platform.loop().stalled());
    EXPECT_EQ(harness.count(RunEventKind::Exit), 0);
    EXPECT_EQ(harness.application->windows().empty(), true);
}

TEST(Application, WebViewFailureIsFatalAndLeavesNoWindow)
{
    Harness harness;
    harness.platform.fail_web_view_creation("engine unavailable");
    auto status = harness.application->run();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().kind, RunFailure::Fatal);
    EXPECT_EQ(status.error().message, "Failed to setup app: runtime error: failed to create webview: engine unavailable");
    EXPECT_EQ(harness.main_window(), nullptr);
    EXPECT_TRUE(harness.application->windows().empty());
    EXPECT_EQ(harness.count(RunEventKind::ExitRequested), 0);
}

TEST(Application, WindowAndMenuFailures)
{
    Harness refused_window;
    refused_window.platform.fail_window_creation(true);
    auto status = refused_window.application->run();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().message, "Failed to setup app: runtime error: failed to create window");

    Harness refused_menu;
    refused_menu.platform.fail_menu_install("no menu bar");
    status = refused_menu.application->run();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().kind, RunFailure::Startup);
    EXPECT_EQ(status.error().message, "no menu bar");
    EXPECT_EQ(refused_menu.main_window(), nullptr);
}

TEST(Application, ConfiguredWindowsFollowTheirDefinitions)
{
    auto context = test_context();
    auto hidden = context.windows.front();
    hidden.label = "never";
    hidden.create = false;
    auto twin = context.windows.front();
    context.windows.push_back(hidden);
    context.windows.push_back(twin);
    Harness harness(std::move(context));
    auto status = harness.application->run();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().message, "Failed to setup app: a window with label `main` already exists");
    EXPECT_EQ(harness.platform.window_by_label("never"), nullptr);
}

TEST(Application, ChildWindowsAreAttachedToTheirParent)
{
    auto context = test_context();
    auto child = context.windows.front();
    child.label = "child";
    child.parent = "main";
    auto orphan = context.windows.front();
    orphan.label = "orphan";
    orphan.parent = "nowhere";
    context.windows.push_back(child);
    context.windows.push_back(orphan);
    Harness harness(std::move(context));
    harness.then([&] {
        auto* main = harness.main_window();
        ASSERT_NE(main, nullptr);
        ASSERT_NE(harness.platform.window_by_label("child"), nullptr);
        EXPECT_EQ(harness.platform.window_by_label("child")->parent(), main);
        EXPECT_EQ(main->parent(), nullptr);
        EXPECT_EQ(harness.platform.window_by_label("orphan")->parent(), nullptr);
        harness.application->quit();
    });
    ASSERT_TRUE(harness.application->run());
}

TEST(Application, WebViewAutomationOnlyWhenAskedForWithTrue)
{
    struct Case {
        char const* value;
        bool automation;
    } const cases[] = { { nullptr, false }, { "true", true }, { "TRUE", false }, { "1", false }, { "", false } };
    for (auto const& c : cases) {
        if (c.value)
            setenv("SHELL_WEBVIEW_AUTOMATION", c.value, 1);
        else
            unsetenv("SHELL_WEBVIEW_AUTOMATION");
        Harness harness;
        harness.then([&] {
            auto const& options = harness.platform.web_view_by_label("main")->options();
            auto const& automation = options.automation;
            EXPECT_EQ(automation.has_value(), c.automation) << (c.value ? c.value : "unset");
            // A driven session keeps its website data in memory: a fresh profile, and no
            // second process writing the user's store.
            EXPECT_EQ(options.data_store.persistent, !c.automation) << (c.value ? c.value : "unset");
            // A driver that asks which browser it drives hears the package's name and version.
            if (automation) {
                EXPECT_EQ(*automation, (AutomationIdentity { "Orvelant", 0, 1, 0 }));
            }
            harness.application->quit();
        });
        ASSERT_TRUE(harness.application->run());
    }
    unsetenv("SHELL_WEBVIEW_AUTOMATION");
}

TEST(Application, ErrorThrownInAHandlerStopsTheLoopAsFatal)
{
    Harness harness;
    bool ran_after = false;
    harness.then([&] {
        harness.application->post([] { throw std::runtime_error("handler broke"); });
        harness.application->post([&] { ran_after = true; });
    });
    auto status = harness.application->run();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().kind, RunFailure::Fatal);
    EXPECT_EQ(status.error().message, "handler broke");
    EXPECT_FALSE(ran_after);
}

TEST(Application, ErrorThrownByTheCallbackDuringANativeEventIsFatal)
{
    Harness harness;
    harness.react = [](RunEvent& event) {
        if (event.kind == RunEventKind::CloseRequested)
            throw std::runtime_error("callback broke");
    };
    // Delivered as the window system would: straight into the window's sink.
    harness.then([&] { harness.main_window()->sink().on_close_requested(); });
    auto status = harness.application->run();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().kind, RunFailure::Fatal);
    EXPECT_EQ(status.error().message, "callback broke");
}

TEST(Application, RequestsPostedFromAnotherThreadAreHandledOnTheLoop)
{
    Harness harness;
    harness.then([&] {
        auto id = harness.main_window()->id();
        std::thread([&, id] { harness.application->request_close(id); }).join();
    });
    auto status = harness.application->run();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(harness.count(RunEventKind::CloseRequested), 1);
}

TEST(Application, MenuItemsActOnTheFocusedWindow)
{
    Harness harness;
    harness.then([&] {
        auto* window = harness.main_window();
        auto* sink = harness.platform.menu_sink();
        sink->on_menu_node(*predefined_menu_node(PredefinedItemKind::Copy, ""), window->id());
        sink->on_menu_node(*predefined_menu_node(PredefinedItemKind::Redo, ""), window->id());
        sink->on_menu_node(*predefined_menu_node(PredefinedItemKind::Maximize, ""), window->id());
        sink->on_menu_node(*predefined_menu_node(PredefinedItemKind::Fullscreen, ""), window->id());
        // As a backend activates it: the About item of the menu on show.
        std::function<MenuNode*(MenuNode&)> find_about = [&](MenuNode& node) -> MenuNode* {
            if (node.predefined() == PredefinedItemKind::About)
                return &node;
            for (auto const& item : node.items())
                if (auto* found = find_about(*item))
                    return found;
            return nullptr;
        };
        auto* about = find_about(*harness.platform.app_menu()->menu());
        ASSERT_NE(about, nullptr);
        sink->on_menu_node(*about, window->id());
        auto* web_view = harness.platform.web_view_by_label("main");
        EXPECT_EQ(web_view->editing(), (std::vector<EditingCommand> { EditingCommand::Copy, EditingCommand::Redo }));
        EXPECT_TRUE(window->is_maximized());
        EXPECT_TRUE(window->is_fullscreen());
        ASSERT_EQ(harness.platform.about_shown().size(), 1u);
        EXPECT_EQ(harness.platform.about_shown().front().name, "Orvelant");
        EXPECT_EQ(harness.platform.about_shown().front().version, "0.1.0");
        EXPECT_FALSE(harness.platform.about_shown().front().copyright);
        sink->on_menu_node(*predefined_menu_node(PredefinedItemKind::Minimize, ""), window->id());
        EXPECT_TRUE(window->minimized());
        harness.application->quit();
    });
    ASSERT_TRUE(harness.application->run());
}

TEST(Application, ReopenCreatesNoSecondWindow)
{
    Harness harness;
    harness.then([&] {
        harness.main_window()->minimize();
        harness.platform.application_sink()->on_reopen(false);
    });
    harness.then([&] {
        EXPECT_EQ(harness.platform.windows().size(), 1u);
        EXPECT_EQ(harness.count(RunEventKind::Reopen), 1);
        harness.application->quit();
    });
    ASSERT_TRUE(harness.application->run());
}

// A window destroyed on the turn in which the run stops is still inside the native
// callback that reported its destruction; the loop takes no more tasks by then.
TEST(Application, AWindowDestroyedAsTheRunStopsOutlivesTheNativeCallback)
{
    struct Case {
        char const* name;
        std::function<void(Application&)> on_close_request;
        bool fatal;
    };
    Case const cases[] = {
        { "the callback throws", [](Application&) { throw std::runtime_error("close broke"); }, true },
        { "the callback fails the run", [](Application& application) { application.fail("close failed"); }, true },
        { "the callback quits", [](Application& application) { application.quit(); }, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Harness harness;
        harness.react = [&](RunEvent& event) {
            if (event.kind == RunEventKind::CloseRequested)
                c.on_close_request(*harness.application);
        };
        harness.then([&] { harness.main_window()->press_close(); });
        auto status = harness.application->run();
        EXPECT_EQ(!status, c.fatal);
        EXPECT_EQ(harness.platform.freed_in_callback(), 0);
        // Released all the same once the loop has returned.
        EXPECT_TRUE(harness.platform.windows().empty());
    }
}

TEST(Application, AnythingThrownWhereTheLoopHandsOverStopsTheRunWithItsText)
{
    struct Entry {
        char const* name;
        // Makes the loop hand control to the core at this entry, which then calls raise.
        std::function<void(Harness&, std::function<void()> const& raise)> arrange;
    };
    auto callback_on = [](RunEventKind kind, std::function<void(Harness&)> trigger) {
        return [kind, trigger](Harness& harness, std::function<void()> const& raise) {
            harness.react = [kind, raise](RunEvent& event) {
                if (event.kind == kind)
                    raise();
            };
            harness.then([&harness, trigger] { trigger(harness); });
        };
    };
    Entry const entries[] = {
        { "posted task", [](Harness& harness, std::function<void()> const& raise) {
             harness.then([&harness, raise] { harness.application->post(raise); });
         } },
        { "window close request", callback_on(RunEventKind::CloseRequested, [](Harness& harness) { harness.main_window()->press_close(); }) },
        { "menu item", callback_on(RunEventKind::Exit, [](Harness& harness) {
             harness.platform.menu_sink()->on_menu_node(*predefined_menu_node(PredefinedItemKind::Quit, ""), std::nullopt);
         }) },
        { "page menu click", [](Harness& harness, std::function<void()> const& raise) {
             harness.then([&harness, raise] {
                 auto item = MenuNode::create(MenuKind::MenuItem, "item");
                 item->set_click_handler([raise](MenuNode&) { raise(); });
                 harness.platform.menu_sink()->on_menu_node(*item, std::nullopt);
             });
         } },
        { "reopen", callback_on(RunEventKind::Reopen, [](Harness& harness) { harness.platform.application_sink()->on_reopen(true); }) },
        { "termination signal", callback_on(RunEventKind::Exit, [](Harness& harness) { harness.platform.deliver_termination_signal(); }) },
    };
    for (auto const& entry : entries) {
        for (auto const& thrower : thrown_values()) {
            SCOPED_TRACE(std::string(entry.name) + ", " + thrower.name);
            Harness harness;
            bool ran_after = false;
            entry.arrange(harness, thrower.raise);
            harness.then([&] { ran_after = true; });
            auto status = harness.application->run();
            ASSERT_FALSE(status);
            EXPECT_EQ(status.error().kind, RunFailure::Fatal);
            EXPECT_EQ(status.error().message, thrower.text);
            EXPECT_FALSE(ran_after);
        }
    }
}

TEST(Application, ASetupHookThatThrowsFailsSetup)
{
    struct Case {
        std::function<void()> raise;
        std::string message;
    };
    Case const cases[] = {
        { [] { throw std::runtime_error("hook broke"); }, "Failed to setup app: hook broke" },
        { [] { throw 7; }, "Failed to setup app: " + std::string(non_standard_exception_text) },
    };
    for (auto const& c : cases) {
        auto builder = ShellBuilder::with_invoke_key(std::string(20, 'k'));
        builder.set_setup_hook([raise = c.raise](Application&) -> std::expected<void, std::string> {
            raise();
            return {};
        });
        Harness harness(test_context(), std::move(builder));
        auto status = harness.application->run();
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error().kind, RunFailure::Fatal);
        EXPECT_EQ(status.error().message, c.message);
    }
}

TEST(Application, ATerminationSignalQuitsWithZeroAndCannotBeVetoed)
{
    Harness harness;
    bool released = false;
    harness.then([&] { hold_until_released(*harness.application, released); });
    harness.react = [](RunEvent& event) {
        if (event.kind == RunEventKind::ExitRequested)
            event.prevent();
    };
    harness.then([&] { harness.platform.deliver_termination_signal(); });
    harness.then([&] { ADD_FAILURE() << "the loop went on after the signal"; });
    auto status = harness.application->run();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(released);
    EXPECT_EQ(harness.events, (std::vector<RunEventKind> { RunEventKind::Ready, RunEventKind::Exit }));
}

TEST(Application, ScriptsAskedForOffTheMainThreadRunOnTheLoop)
{
    Harness harness;
    std::thread worker;
    harness.then([&] {
        auto* shell_window = harness.application->windows().find_by_label("main");
        // The page has committed: from now on scripts run at once.
        harness.platform.web_view_by_label("main")->client().on_page_load(PageLoadEvent::Started, "https://app.orvelant.com/");
        worker = std::thread([shell_window] { shell_window->evaluate_script("fromWorker()"); });
        worker.join();
    });
    harness.then([&] {
        auto* web_view = harness.platform.web_view_by_label("main");
        EXPECT_EQ(web_view->evaluated(), std::vector<std::string> { "fromWorker()" });
        EXPECT_EQ(web_view->off_thread_calls(), 0);
        harness.application->quit();
    });
    ASSERT_TRUE(harness.application->run());
}

TEST(Application, AWindowAskedForFromAnotherThreadIsMadeOnTheLoopAndAwaited)
{
    Harness harness;
    std::thread worker;
    std::expected<ShellWindow*, std::string> created = std::unexpected(std::string("never asked"));
    auto options = [](std::string const& label) {
        WindowOptions window;
        window.label = label;
        WebViewOptions web_view;
        web_view.label = label;
        web_view.url = "about:blank";
        return std::pair { window, web_view };
    };
    harness.then([&] {
        auto posted = harness.platform.loop().posted_count();
        worker = std::thread([&] {
            auto [window, web_view] = options("second");
            created = harness.application->windows().create_window_with_web_view(window, web_view);
        });
        // The worker's request is queued before the loop looks for work again.
        harness.platform.loop().wait_until_posted(posted + 1);
    });
    harness.then([&] {
        worker.join();
        ASSERT_TRUE(created) << created.error();
        EXPECT_EQ((*created)->label(), "second");
        EXPECT_EQ(harness.application->windows().find_by_label("second"), *created);
        EXPECT_NE(harness.platform.window_by_label("second"), nullptr);
        EXPECT_EQ(harness.platform.off_thread_calls(), 0);
        harness.application->quit();
    });
    ASSERT_TRUE(harness.application->run());

    // A loop that has stopped cannot take it: the caller is told, not left waiting.
    std::thread([&] {
        auto [window, web_view] = options("third");
        created = harness.application->windows().create_window_with_web_view(window, web_view);
    }).join();
    ASSERT_FALSE(created);
    EXPECT_EQ(created.error(), "runtime error: failed to create webview: not on the main thread");
}

}
