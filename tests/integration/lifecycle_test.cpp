#include "shell_harness.h"

#include <gtest/gtest.h>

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

TEST(ShellLifecycle, CtrlWClosesTheOnlyWindowAndTheRunEndsWithStatusZero)
{
    TestServer server;
    ShellRun shell(server.url("/plain.html"));
    auto status = run_and_press(shell, server, "ctrl+w");
    ASSERT_TRUE(status) << describe(status);
    EXPECT_EQ(*status, 0);

    using enum RunEventKind;
    EXPECT_EQ(shell.events, (std::vector<RunEventKind> { Ready, CloseRequested, ExitRequested, Exit }));
    EXPECT_TRUE(shell.app().windows().empty());
}

TEST(ShellLifecycle, CtrlQEndsTheRunWithStatusZeroWithoutACloseRequest)
{
    TestServer server;
    ShellRun shell(server.url("/plain.html"));
    auto status = run_and_press(shell, server, "ctrl+q");
    ASSERT_TRUE(status) << describe(status);
    EXPECT_EQ(*status, 0);

    using enum RunEventKind;
    EXPECT_EQ(shell.events, (std::vector<RunEventKind> { Ready, Exit }));
}

}
}
