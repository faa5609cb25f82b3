#include "startup/build_context.h"
#include "platform/headless/headless_platform.h"
#include "startup/application.h"
#include "startup/context_thread.h"
#include "startup/run_app.h"
#include "startup/shell_builder.h"
#include "startup/z85.h"
#include "platform/display_name.h"
#include "shell/handler_guard.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <thread>

namespace orvelant {

namespace {

StartupInputs headless_inputs(ContextSource source, std::function<void(headless::HeadlessPlatform&)> prepare = {})
{
    return {
        .source = std::move(source),
        .assets = AssetTable {},
        .make_platform = [prepare] {
            auto platform = std::make_unique<headless::HeadlessPlatform>();
            if (prepare)
                prepare(*platform);
            return platform;
        },
        // Quit as soon as the windows exist.
        .callback = [](Application& application, RunEvent& event) {
            if (event.kind == RunEventKind::Ready)
                application.post([&application] { application.quit(); });
        },
    };
}

}

TEST(Z85, EncodesTheReferenceVectorAndRejectsPartialGroups)
{
    std::array<std::byte, 8> hello { std::byte { 0x86 }, std::byte { 0x4F }, std::byte { 0xD2 }, std::byte { 0x6F }, std::byte { 0xB5 },
        std::byte { 0x59 }, std::byte { 0xF7 }, std::byte { 0x5B } };
    EXPECT_EQ(z85_encode(hello), "HelloWorld");
    std::array<std::byte, 4> zeros {};
    EXPECT_EQ(z85_encode(zeros), "00000");
    std::array<std::byte, 4> ones { std::byte { 0xFF }, std::byte { 0xFF }, std::byte { 0xFF }, std::byte { 0xFF } };
    EXPECT_EQ(z85_encode(ones), "%nSc0");
    EXPECT_FALSE(z85_encode(std::span(hello).first(5)));
}

TEST(ShellBuilder, InvokeKeyIsTwentyZ85CharactersFreshEachRun)
{
    std::set<std::string> keys;
    for (int i = 0; i < 8; ++i) {
        auto builder = ShellBuilder::create();
        ASSERT_TRUE(builder);
        auto const& key = builder->invoke_key();
        EXPECT_EQ(key.size(), invoke_key_length);
        EXPECT_EQ(key.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#"), std::string::npos);
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 8u);
    // The default setup hook does nothing and succeeds.
    auto builder = ShellBuilder::create();
    auto hook = builder->setup_hook();
    headless::HeadlessPlatform platform;
    auto context = build_context(product_context_source(), AssetTable {});
    ASSERT_TRUE(context);
    Application application(std::move(*builder), std::move(*context), platform);
    EXPECT_TRUE(hook(application));
}

TEST(ContextThread, NameIsKeptWholeAndTruncatedForThePlatform)
{
    EXPECT_EQ(context_thread_name, "generated shell context creation");
    EXPECT_EQ(context_thread_name.size(), 32u);
    EXPECT_EQ(platform_thread_name(context_thread_name), "generated shell");
    EXPECT_EQ(context_thread_stack_size, 8'388'608u);
}

TEST(ContextThread, BuildsTheProductContext)
{
    auto context = build_context_on_thread(product_context_source(), AssetTable {});
    ASSERT_TRUE(context);
    EXPECT_EQ(context->identity.product_name, "Orvelant");
    EXPECT_EQ(context->identity.version, "0.1.0");
    EXPECT_EQ(context->identity.identifier, "com.orvelant.app");
    EXPECT_FALSE(context->identity.executable_name);
    EXPECT_EQ(context->package.name, "Orvelant");
    EXPECT_EQ(context->package.version.to_string(), "0.1.0");
    EXPECT_EQ(context->package.authors, "Orvelant");
    EXPECT_EQ(context->package.description, "Orvelant ERP desktop shell");
    EXPECT_EQ(context->package.source_package_name, "app");
    EXPECT_EQ(context->build.development_server_url, "http://localhost:3000/");
    EXPECT_EQ(context->bundle.icons,
        (std::vector<std::string> { "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico" }));
    EXPECT_FALSE(context->switches.tray_icon || context->switches.macos_private_api || context->switches.with_global_object);
    ASSERT_EQ(context->windows.size(), 1u);
    EXPECT_EQ(context->windows.front().url.text, "https://app.orvelant.com/");
    EXPECT_EQ(context->windows.front().url.kind, WindowUrl::Kind::External);
    EXPECT_EQ(context->default_window_icon.size(), 4096u);
}

TEST(DefaultWindowIcon, IsTheRasterizedProductIcon)
{
    auto icon = default_window_icon();
    ASSERT_EQ(icon.size(), 32u * 32u * 4u);
    // Corners lie outside the rounded rectangle: transparent. The centre is the white
    // circle over the violet square; the square's edge midpoint is violet (#a855f7).
    auto pixel = [&](int x, int y) { return icon.subspan((y * 32 + x) * 4, 4); };
    EXPECT_EQ(pixel(0, 0)[3], 0);
    auto edge = pixel(1, 16);
    EXPECT_NEAR(edge[0], 0xa8, 8);
    EXPECT_NEAR(edge[1], 0x55, 8);
    EXPECT_NEAR(edge[2], 0xf7, 8);
    EXPECT_EQ(edge[3], 255);
    auto centre = pixel(16, 16);
    EXPECT_GT(centre[0], 0xe0);
    EXPECT_GT(centre[1], 0xe0);
}

using StartupExitTest = testing::Test;

TEST(StartupExit, InvalidWindowUrlPrintsBothMessagesAndExits101)
{
    auto source = product_context_source();
    source.main_window_url = "https://exa mple.com/";
    EXPECT_EXIT(std::exit(run_app(headless_inputs(source))), testing::ExitedWithCode(101),
        "unexpected error result: .*\n.*generated application context failed during creation");
}

TEST(StartupExit, InvalidVersionIsFatalToo)
{
    auto source = product_context_source();
    source.package_version = "0.1";
    EXPECT_EXIT(std::exit(run_app(headless_inputs(source))), testing::ExitedWithCode(101), "failed during creation");
}

TEST(StartupExit, RunEntryErrorIsReportedWith101)
{
    auto inputs = headless_inputs(product_context_source(), [](headless::HeadlessPlatform& platform) { platform.fail_menu_install("menu bar refused"); });
    EXPECT_EXIT(std::exit(run_app(std::move(inputs))), testing::ExitedWithCode(101), "^error while running application: menu bar refused\n$");
}

TEST(StartupExit, WindowFailureAtReadyIsFailedToSetupApp)
{
    auto inputs = headless_inputs(product_context_source(), [](headless::HeadlessPlatform& platform) { platform.fail_window_creation(true); });
    EXPECT_EXIT(std::exit(run_app(std::move(inputs))), testing::ExitedWithCode(101), "^Failed to setup app: runtime error: failed to create window\n$");
}

TEST(StartupExit, RefusedContextThreadNamesTheStack)
{
    auto inputs = headless_inputs(product_context_source());
    // Below the system's minimum: the thread cannot be created.
    inputs.context_stack_size = 1;
    EXPECT_EXIT(std::exit(run_app(std::move(inputs))), testing::ExitedWithCode(101), "^unable to create thread with 8MiB stack: .+\n$");
}

TEST(StartupExit, ArgumentsAreRecordedAndChangeNothing)
{
    auto inputs = headless_inputs(product_context_source());
    inputs.arguments = { "orvelant", "--url=https://elsewhere.example", "-h" };
    inputs.callback = [](Application& application, RunEvent& event) {
        if (event.kind != RunEventKind::Ready)
            return;
        application.post([&application] {
            auto* window = application.windows().find_by_label("main");
            bool unchanged = application.environment().arguments.size() == 3 && window
                && window->web_view_options().url == "https://app.orvelant.com/";
            if (unchanged)
                application.quit();
            else
                application.fail("arguments changed the start-up");
        });
    };
    EXPECT_EXIT(std::exit(run_app(std::move(inputs))), testing::ExitedWithCode(0), "^$");
}

// A launch while the application runs in the session already hands over to that process
// and ends as a normal run does: status 0, no run event, so no window; the first launch
// claims the application's identifier and runs. A launch a WebDriver driver makes runs even
// beside a running shell, claiming nothing: handed over, it would leave the driver waiting
// for a browser that never comes.
TEST(StartupExit, ALaunchHandedToTheRunningInstanceEndsWithZeroAndNoWindow)
{
    struct Case {
        bool running_elsewhere;
        bool driven;
        bool runs;
        std::optional<std::string> claimed;
    } const cases[] = {
        { false, false, true, "com.orvelant.app" },
        { true, false, false, {} },
        { true, true, true, std::nullopt },
    };
    for (auto const& c : cases) {
        if (c.driven)
            setenv("SHELL_WEBVIEW_AUTOMATION", "true", 1);
        std::vector<RunEventKind> events;
        std::optional<std::string> claimed { "not asked" };
        headless::HeadlessPlatform* platform = nullptr;
        auto inputs = headless_inputs(product_context_source(), [&](headless::HeadlessPlatform& made) {
            made.set_running_elsewhere(c.running_elsewhere);
            platform = &made;
        });
        inputs.callback = [&](Application& application, RunEvent& event) {
            events.push_back(event.kind);
            if (event.kind == RunEventKind::Ready) {
                // The platform goes with run_app: read it while the run lasts.
                claimed = platform->claimed_application_id();
                application.post([&application] { application.quit(); });
            }
        };
        EXPECT_EQ(run_app(std::move(inputs)), 0) << c.running_elsewhere << c.driven;
        unsetenv("SHELL_WEBVIEW_AUTOMATION");
        if (c.runs) {
            EXPECT_EQ(events, (std::vector<RunEventKind> { RunEventKind::Ready, RunEventKind::Exit }));
            EXPECT_EQ(claimed, c.claimed) << c.running_elsewhere << c.driven;
        } else {
            EXPECT_TRUE(events.empty());
        }
    }
}

TEST(StartupExit, NormalQuitExitsZeroWithNothingOnStandardError)
{
    EXPECT_EXIT(std::exit(run_app(headless_inputs(product_context_source()))), testing::ExitedWithCode(0), "^$");
}

TEST(StartupExit, AThrownValueThatIsNoExceptionEndsWith101AndTheFixedText)
{
    auto inputs = headless_inputs(product_context_source());
    inputs.callback = [](Application& application, RunEvent& event) {
        if (event.kind == RunEventKind::Ready)
            application.post([] { throw 42; });
    };
    EXPECT_EXIT(std::exit(run_app(std::move(inputs))), testing::ExitedWithCode(101),
        "^" + std::string(non_standard_exception_text) + "\n$");
}

TEST(StartupExit, NoBackendNamesWhatWasMissing)
{
    auto inputs = headless_inputs(product_context_source());
    inputs.make_platform = [] { return std::unexpected(std::string("cannot open the display (DISPLAY=:4999)")); };
    EXPECT_EXIT(std::exit(run_app(std::move(inputs))), testing::ExitedWithCode(101),
        "^error while running application: cannot open the display \\(DISPLAY=:4999\\)\n$");
}

TEST(StartupExit, ARunLoopStartedOffTheMainThreadIsFatal)
{
    auto run_elsewhere = [] {
        std::thread([] {
            // Everything made on this thread, so the loop's own thread check holds.
            headless::HeadlessPlatform platform;
            auto context = build_context(product_context_source(), AssetTable {});
            Application application(ShellBuilder::with_invoke_key(std::string(20, 'k')), std::move(*context), platform,
                [](Application& running, RunEvent& event) {
                    if (event.kind == RunEventKind::Ready)
                        running.post([&running] { running.quit(); });
                });
            auto status = application.run();
            std::exit(status ? *status : 3);
        }).join();
    };
    EXPECT_EXIT(run_elsewhere(), testing::ExitedWithCode(101), "^" + std::string(loop_off_main_thread_message) + "\n$");
}

TEST(DisplayName, TheMessageNamesEveryDisplayThatWasTried)
{
    struct Case {
        std::optional<std::string> wayland;
        std::optional<std::string> x11;
        std::string message;
    };
    Case const cases[] = {
        { std::nullopt, ":4999", "cannot open the display (DISPLAY=:4999)" },
        { "wayland-1", std::nullopt, "cannot open the display (WAYLAND_DISPLAY=wayland-1)" },
        { "wayland-0", ":0", "cannot open the display (WAYLAND_DISPLAY=wayland-0, DISPLAY=:0)" },
        { std::nullopt, std::nullopt, "cannot open the display: neither WAYLAND_DISPLAY nor DISPLAY is set" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(unopened_display_message(c.wayland, c.x11), c.message);
}

}
