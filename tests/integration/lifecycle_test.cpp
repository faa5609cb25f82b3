#include "shell_harness.h"

#include "bridge/bridge.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <mutex>
#include <stdexcept>

namespace orvelant::integration {
namespace {

// Typed on the private display's keyboard, into the window that has the focus, once the
// page is there and the window is active.
std::expected<int, RunError> run_and_press(ShellRun& shell, TestServer& server, std::string const& keys)
{
    Steps steps;
    steps.wait_for("the page", [&] { return server.received("/beacon/ready"); })
        .wait_for("the window to be active", [&] { return shell.main_gtk_window() && gtk_window_is_active(shell.main_gtk_window()); })
        .then("press " + keys, [&] { run_command("xdotool key " + keys); });
    return shell.run(steps);
}

// Ctrl+W and Ctrl+Q are the user's, even over a page that cancels every key.
class ShellShortcuts : public testing::TestWithParam<std::string> { };

TEST_P(ShellShortcuts, CtrlWClosesTheOnlyWindowAndTheRunEndsWithStatusZero)
{
    TestServer server;
    ShellRun shell(server.url(GetParam()));
    auto status = run_and_press(shell, server, "ctrl+w");
    ASSERT_TRUE(status) << describe(status);
    EXPECT_EQ(*status, 0);

    using enum RunEventKind;
    EXPECT_EQ(shell.events, (std::vector<RunEventKind> { Ready, CloseRequested, ExitRequested, Exit }));
    EXPECT_TRUE(shell.app().windows().empty());
}

TEST_P(ShellShortcuts, CtrlQEndsTheRunWithStatusZeroWithoutACloseRequest)
{
    TestServer server;
    ShellRun shell(server.url(GetParam()));
    auto status = run_and_press(shell, server, "ctrl+q");
    ASSERT_TRUE(status) << describe(status);
    EXPECT_EQ(*status, 0);

    using enum RunEventKind;
    EXPECT_EQ(shell.events, (std::vector<RunEventKind> { Ready, Exit }));
}

INSTANTIATE_TEST_SUITE_P(Pages, ShellShortcuts, testing::Values("/plain.html", "/trap-keys.html"),
    [](testing::TestParamInfo<std::string> const& info) { return info.param == "/plain.html" ? "Plain" : "CancellingEveryKey"; });

// Closing by the keyboard still asks the page: one that cancels every key and listens for
// the close request holds the window, the sanctioned way.
TEST(ShellLifecycle, APageThatCancelsEveryKeyHoldsCtrlWOnlyByListeningForTheClose)
{
    ShellRun shell("shell://localhost/trap-keys.html", local_page_asset_table());
    auto heard = [&](std::string const& kind) { return shell.reports.has(kind); };
    Steps steps;
    steps.wait_for("the page to listen", [&] { return heard("listening"); })
        .wait_for("the window to be active", [&] { return shell.main_gtk_window() && gtk_window_is_active(shell.main_gtk_window()); })
        .then("press ctrl+w", [&] { run_command("xdotool key ctrl+w"); })
        .wait_for("the page to hear the close request", [&] { return heard("close-requested"); })
        .then("press ctrl+q", [&] {
            EXPECT_NE(shell.main_window(), nullptr) << "the close request closed the window";
            run_command("xdotool key ctrl+q");
        });
    auto status = shell.run(steps);
    ASSERT_TRUE(status) << describe(status);
    EXPECT_EQ(*status, 0);

    using enum RunEventKind;
    EXPECT_EQ(shell.events, (std::vector<RunEventKind> { Ready, CloseRequested, Exit }));
}

// The signals with which a session or a terminal ends a program: an orderly Quit.
class ShellTermination : public testing::TestWithParam<int> { };

TEST_P(ShellTermination, EndsTheRunWithStatusZeroLikeQuit)
{
    TestServer server;
    ShellRun shell(server.url("/plain.html"));
    // Nothing vetoes it.
    shell.react = [](RunEvent& event) {
        if (event.kind == RunEventKind::ExitRequested)
            event.prevent();
    };
    Steps steps;
    steps.wait_for("the page", [&] { return server.received("/beacon/ready"); })
        .then("raise the signal", [signal = GetParam()] { std::raise(signal); });
    auto status = shell.run(steps);
    ASSERT_TRUE(status) << describe(status);
    EXPECT_EQ(*status, 0);
    using enum RunEventKind;
    EXPECT_EQ(shell.events, (std::vector<RunEventKind> { Ready, Exit }));
}

INSTANTIATE_TEST_SUITE_P(Signals, ShellTermination, testing::Values(SIGTERM, SIGINT, SIGHUP),
    [](testing::TestParamInfo<int> const& info) { return std::string(sigabbrev_np(info.param)); });

// The native window reports its destruction from inside its own destroy call, on a turn
// after which the stopped loop takes no more tasks.
TEST(ShellLifecycle, ACallbackThatThrowsOnTheCloseRequestStopsTheRunAndTheWindowStillCloses)
{
    TestServer server;
    ShellRun shell(server.url("/plain.html"));
    shell.react = [](RunEvent& event) {
        if (event.kind == RunEventKind::CloseRequested)
            throw std::runtime_error("close broke");
    };
    auto status = run_and_press(shell, server, "ctrl+w");
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().kind, RunFailure::Fatal);
    EXPECT_EQ(status.error().message, "close broke");
    EXPECT_TRUE(shell.app().windows().empty());
}

}
}
