#include "shell_harness.h"
#include "x11_probe.h"

#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/gtk_window.h"
#include "platform/window_options.h"

#include "menu_probe.h"

#include <gtest/gtest.h>

namespace orvelant::integration {
namespace {

using test_support::find_menu_bar;
using test_support::item_labelled;
using test_support::run_until;

// The Window menu's Zoom item as the user would pick it.
void choose_zoom(GtkWindow* window)
{
    GtkWidget* bar = find_menu_bar(GTK_WIDGET(window));
    GtkMenuItem* window_menu = bar ? item_labelled(bar, "Window") : nullptr;
    GtkWidget* submenu = window_menu ? gtk_menu_item_get_submenu(window_menu) : nullptr;
    GtkMenuItem* zoom = submenu ? item_labelled(submenu, "Zoom") : nullptr;
    ASSERT_TRUE(zoom) << "no Window > Zoom item in the menu bar";
    gtk_menu_item_activate(zoom);
}

std::string describe_geometry(std::optional<ManagedGeometry> const& geometry)
{
    if (!geometry)
        return "not framed yet";
    auto const& e = geometry->extents;
    return "client " + to_string(geometry->client) + ", frame " + to_string(geometry->frame()) + " (extents "
        + std::to_string(e.left) + "," + std::to_string(e.right) + "," + std::to_string(e.top) + ","
        + std::to_string(e.bottom) + ")";
}

// Where the frame of `frame_size` is centred in `work_area`.
PhysicalPosition centred_in(PhysicalRect const& work_area, PhysicalSize frame_size)
{
    return { work_area.position.x + (static_cast<std::int32_t>(work_area.size.width) - static_cast<std::int32_t>(frame_size.width)) / 2,
        work_area.position.y + (static_cast<std::int32_t>(work_area.size.height) - static_cast<std::int32_t>(frame_size.height)) / 2 };
}

bool inside(PhysicalRect const& inner, PhysicalRect const& outer)
{
    return inner.position.x >= outer.position.x && inner.position.y >= outer.position.y
        && inner.position.x + static_cast<std::int64_t>(inner.size.width) <= outer.position.x + static_cast<std::int64_t>(outer.size.width)
        && inner.position.y + static_cast<std::int64_t>(inner.size.height) <= outer.position.y + static_cast<std::int64_t>(outer.size.height);
}

class UnderAWindowManager : public ::testing::Test {
protected:
    std::optional<ManagedGeometry> geometry(ShellRun& shell)
    {
        return shell.main_gtk_window() ? x.managed_geometry(x_window_of(shell.main_gtk_window())) : std::nullopt;
    }

    // Framed and moved to where the shell placed it, its frame centred on the work area;
    // the manager may first map the window elsewhere.
    std::function<bool()> placed(ShellRun& shell, PhysicalRect const& work_area)
    {
        return [this, &shell, work_area] {
            auto now = geometry(shell);
            return now && now->frame().position == centred_in(work_area, now->frame().size);
        };
    }

    TestServer server;
    XConnection x;
};

TEST_F(UnderAWindowManager, ZoomFromTheWindowMenuFillsTheWorkAreaAndZoomAgainRestores)
{
    ASSERT_TRUE(x.is_open());
    auto work_area = x.work_area();
    ASSERT_TRUE(work_area) << "the window manager announces no work area";

    ShellRun shell(server.url("/plain.html"));
    NativeWindow* native = nullptr;
    std::optional<ManagedGeometry> before;
    auto sizes = [&] {
        auto inner = native->inner_size();
        return describe_geometry(geometry(shell)) + ", content " + std::to_string(inner.width) + "x"
            + std::to_string(inner.height) + ", maximized " + (native->is_maximized() ? "yes" : "no");
    };
    Steps steps;
    steps.wait_for("the page", [&] { return server.received("/beacon/ready"); })
        .wait_for("the placed frame", placed(shell, *work_area), [&] { return describe_geometry(geometry(shell)); })
        .then("choose Zoom", [&] {
            native = shell.main_window()->native_window();
            before = geometry(shell);
            EXPECT_FALSE(native->is_maximized());
            choose_zoom(shell.main_gtk_window());
        })
        // The content takes the whole width inside the frame, and all the height the
        // menu bar leaves.
        .wait_for(
            "the frame to fill the work area",
            [&] {
                auto now = geometry(shell);
                auto inner = native->inner_size();
                return native->is_maximized() && now && now->frame() == *work_area && inner.width == now->client.size.width
                    && inner.height > 800 && inner.height < now->client.size.height;
            },
            [&] { return sizes() + ", work area " + to_string(*work_area); })
        .then("choose Zoom again", [&] { choose_zoom(shell.main_gtk_window()); })
        .wait_for(
            "the frame and content to come back",
            [&] {
                return !native->is_maximized() && geometry(shell) && geometry(shell)->frame() == before->frame()
                    && native->inner_size() == PhysicalSize { 1280, 800 };
            },
            [&] { return sizes() + "; before: " + describe_geometry(before); })
        .then("quit", [&] { shell.app().quit(); });
    auto status = shell.run(steps);
    ASSERT_TRUE(status && *status == 0) << describe(status);
}

// The main window's whole frame (the manager's border, title bar and handle, and the menu
// bar inside the client window above the content) is centred on the work area and lies
// inside it. On a screen that holds 1280 x 800 of content the content keeps that size; on
// a smaller one (the test command runs this at 1366 x 768 too) the content shrinks with
// its 16:10 aspect until the frame fits.
TEST_F(UnderAWindowManager, TheWholeFrameIsCentredOnTheWorkAreaAndLiesInsideIt)
{
    ASSERT_TRUE(x.is_open());
    auto work_area = x.work_area();
    ASSERT_TRUE(work_area) << "the window manager announces no work area";

    ShellRun shell(server.url("/plain.html"));
    std::optional<ManagedGeometry> measured;
    PhysicalPosition outer;
    PhysicalSize inner;
    Steps steps;
    steps.wait_for("the page", [&] { return server.received("/beacon/ready"); })
        .wait_for("the frame centred on the work area", placed(shell, *work_area),
            [&] { return describe_geometry(geometry(shell)) + ", work area " + to_string(*work_area); })
        .then("measure and quit", [&] {
            measured = geometry(shell);
            outer = shell.main_window()->native_window()->outer_position();
            inner = shell.main_window()->native_window()->inner_size();
            shell.app().quit();
        });
    auto status = shell.run(steps);
    ASSERT_TRUE(status && *status == 0) << describe(status);
    ASSERT_TRUE(measured);

    PhysicalRect const frame = measured->frame();
    EXPECT_TRUE(inside(frame, *work_area)) << "frame " << to_string(frame) << ", work area " << to_string(*work_area);
    // What the shell reports as its outer position is the frame the window manager drew.
    EXPECT_EQ(outer, frame.position);
    // The client window holds the menu bar above the content.
    EXPECT_EQ(measured->client.size.width, inner.width);
    EXPECT_GT(measured->client.size.height, inner.height);
    bool const room_for_all = work_area->size.width >= 1280 + static_cast<std::uint32_t>(measured->extents.left + measured->extents.right)
        && work_area->size.height >= 800 + measured->client.size.height - inner.height
                + static_cast<std::uint32_t>(measured->extents.top + measured->extents.bottom);
    if (room_for_all) {
        EXPECT_EQ(inner, (PhysicalSize { 1280, 800 }));
    } else {
        EXPECT_LT(inner.height, 800u);
        // 16:10 to the pixel: the shorter side is the longer one's share, rounded down.
        EXPECT_EQ(inner.width, inner.height * 1280 / 800) << inner.width << " x " << inner.height;
        // The frame takes the whole width or height of the work area; nothing was given away.
        EXPECT_TRUE(frame.size.width == work_area->size.width || frame.size.height == work_area->size.height)
            << "frame " << to_string(frame) << ", work area " << to_string(*work_area);
    }
}

// The close button of the frame, or a pager's close, reaches the shell as the window
// manager's delete request: the close-request protocol runs and, the only window gone,
// the run ends with status 0.
TEST_F(UnderAWindowManager, TheWindowManagersCloseRunsTheCloseRequestAndTheRunEndsWithStatusZero)
{
    ASSERT_TRUE(x.is_open());
    ShellRun shell(server.url("/plain.html"));
    Steps steps;
    steps.wait_for("the page", [&] { return server.received("/beacon/ready"); })
        .wait_for("the frame", [&] { return geometry(shell).has_value(); })
        .then("ask the window manager to close the window",
            [&] { x.request_close(x_window_of(shell.main_gtk_window())); });
    auto status = shell.run(steps);
    ASSERT_TRUE(status) << describe(status);
    EXPECT_EQ(*status, 0);

    using enum RunEventKind;
    EXPECT_EQ(shell.events, (std::vector<RunEventKind> { Ready, CloseRequested, ExitRequested, Exit }));
    EXPECT_TRUE(shell.app().windows().empty());
}

class RecordingWindowSink final : public WindowEventSink {
public:
    void on_resized(LogicalSize, double) override { }
    void on_moved(LogicalPosition, double) override { }
    void on_focus_changed(bool focused) override { focus_changes.push_back(focused); }
    void on_scale_factor_changed(double, LogicalSize) override { }
    void on_theme_changed(Theme) override { }
    void on_close_requested() override { }
    void on_destroyed() override { }

    std::vector<bool> focus_changes;
};

// The shell's window events hold no policy of focus; what is tested here is that the
// backend tells its sink when the window manager moves the focus away and back.
TEST_F(UnderAWindowManager, FocusGoingToAnotherClientsWindowAndBackIsReported)
{
    ASSERT_TRUE(x.is_open());
    auto platform = make_gtk_platform().value_or(nullptr);
    ASSERT_TRUE(platform);
    RecordingWindowSink sink;
    WindowOptions options;
    options.title = "Orvelant focus probe";
    options.inner_size = { 640, 480 };
    auto created = platform->create_window(1, options, sink);
    ASSERT_TRUE(created) << created.error();
    GtkWindow* window = dynamic_cast<gtk::GtkNativeWindow&>(**created).native();
    auto focused = [&](bool value) { return !sink.focus_changes.empty() && sink.focus_changes.back() == value; };

    ASSERT_TRUE(run_until([&] { return focused(true); })) << "the new window never got the focus";
    XWindowId other = x.create_window("Another client's window");
    EXPECT_TRUE(run_until([&] { return focused(false); })) << "the other window took no focus from ours";
    run_command("xdotool windowactivate " + std::to_string(x_window_of(window)));
    EXPECT_TRUE(run_until([&] { return focused(true); })) << "activating ours again gave it no focus";

    x.destroy_window(other);
    (*created)->destroy();
}

}
}
