#include "e2e_harness.h"

#include "platform/gtk/gtk_window.h"
#include "platform/window_options.h"

#include <gtest/gtest.h>

#include <regex>

namespace orvelant::e2e {
namespace {

int xwininfo_field(std::string const& output, std::string const& field)
{
    std::smatch match;
    if (!std::regex_search(output, match, std::regex(field + R"(:\s+(-?\d+))")))
        return -1;
    return std::stoi(match[1]);
}

gtk::GtkNativeWindow& gtk_window_of(NativeWindow& window)
{
    return dynamic_cast<gtk::GtkNativeWindow&>(window);
}

TEST(GtkWindow, BackgroundColourReachesTheWindowsStyle)
{
    RecordingWindowSink sink;
    WindowOptions options;
    options.title = "Orvelant colour probe";
    options.inner_size = { 200, 100 };
    options.background_color = Colour { 0x10, 0x20, 0x30, 0x80 };
    auto created = platform().create_window(1, options, sink);
    ASSERT_TRUE(created) << created.error();
    GtkWidget* widget = GTK_WIDGET(gtk_window_of(**created).native());
    GdkRGBA* colour = nullptr;
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    gtk_style_context_get(style, gtk_style_context_get_state(style), GTK_STYLE_PROPERTY_BACKGROUND_COLOR, &colour, nullptr);
    ASSERT_NE(colour, nullptr);
    EXPECT_NEAR(colour->red, 0x10 / 255.0, 0.002);
    EXPECT_NEAR(colour->green, 0x20 / 255.0, 0.002);
    EXPECT_NEAR(colour->blue, 0x30 / 255.0, 0.002);
    EXPECT_NEAR(colour->alpha, 0x80 / 255.0, 0.002);
    gdk_rgba_free(colour);
}

TEST(GtkWindow, OpensWithItsTitleAndInnerSizeAsGtkAndTheXServerSeeThem)
{
    RecordingWindowSink sink;
    WindowOptions options;
    options.title = "Orvelant size probe";
    options.inner_size = { 640, 480 };
    options.position = LogicalPosition { 40, 30 };
    auto created = platform().create_window(1, options, sink);
    ASSERT_TRUE(created) << created.error();
    NativeWindow& window = **created;
    auto scale = static_cast<std::uint32_t>(window.scale_factor());
    PhysicalSize expected { 640 * scale, 480 * scale };

    EXPECT_EQ(window.title(), "Orvelant size probe");
    EXPECT_TRUE(window.is_visible());
    ASSERT_TRUE(run_until([&] { return !sink.sizes.empty() && sink.sizes.back() == expected; }))
        << "content size reported: " << (sink.sizes.empty() ? 0 : sink.sizes.back().width) << "x"
        << (sink.sizes.empty() ? 0 : sink.sizes.back().height);
    EXPECT_EQ(window.inner_size(), expected);

    int gtk_width = 0;
    int gtk_height = 0;
    gtk_window_get_size(gtk_window_of(window).native(), &gtk_width, &gtk_height);
    gdk_display_sync(gdk_display_get_default());
    std::string x_info = run_command("xwininfo -name 'Orvelant size probe'");
    EXPECT_EQ(xwininfo_field(x_info, "Width"), static_cast<int>(expected.width)) << x_info;
    // The X window also holds the menu bar when a menu is installed: GTK's own height.
    EXPECT_EQ(xwininfo_field(x_info, "Height"), gtk_height * static_cast<int>(scale)) << x_info;
    EXPECT_GE(gtk_height, 480);

    window.set_title("Orvelant renamed probe");
    EXPECT_EQ(window.title(), "Orvelant renamed probe");
    gdk_display_sync(gdk_display_get_default());
    EXPECT_NE(run_command("xdotool search --name 'Orvelant renamed probe'"), "");
}

TEST(GtkWindow, RefusesTheNativeCloseAndReportsDestructionOnce)
{
    RecordingWindowSink sink;
    WindowOptions options;
    options.title = "Orvelant close probe";
    auto created = platform().create_window(2, options, sink);
    ASSERT_TRUE(created) << created.error();
    NativeWindow& window = **created;
    ASSERT_TRUE(run_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(gtk_window_of(window).native())); }));

    // The same path as the title bar's close button: a delete event.
    gtk_window_close(gtk_window_of(window).native());
    run_until([&] { return sink.close_requests > 0; });
    EXPECT_EQ(sink.close_requests, 1);
    EXPECT_TRUE(window.is_visible());
    EXPECT_EQ(sink.destroyed, 0);

    window.destroy();
    EXPECT_EQ(sink.destroyed, 1);
    window.destroy();
    created->reset();
    EXPECT_EQ(sink.destroyed, 1);
}

TEST(GtkWindow, MovesToAPhysicalPositionAndReportsIt)
{
    RecordingWindowSink sink;
    WindowOptions options;
    options.title = "Orvelant move probe";
    options.position = LogicalPosition { 10, 10 };
    auto created = platform().create_window(3, options, sink);
    ASSERT_TRUE(created) << created.error();
    NativeWindow& window = **created;
    ASSERT_TRUE(run_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(gtk_window_of(window).native())); }));

    auto scale = static_cast<std::int32_t>(window.scale_factor());
    PhysicalPosition target { 120 * scale, 90 * scale };
    window.set_outer_position(target);
    ASSERT_TRUE(run_until([&] { return !sink.positions.empty() && sink.positions.back() == target; }));
    EXPECT_EQ(window.outer_position(), target);
    gdk_display_sync(gdk_display_get_default());
    std::string x_info = run_command("xwininfo -name 'Orvelant move probe'");
    EXPECT_EQ(xwininfo_field(x_info, "Absolute upper-left X"), target.x) << x_info;
    EXPECT_EQ(xwininfo_field(x_info, "Absolute upper-left Y"), target.y) << x_info;
    window.destroy();
}

TEST(GtkPlatform, MonitorsCoverTheScreenInPhysicalPixels)
{
    auto monitors = platform().monitors();
    ASSERT_FALSE(monitors.empty());
    auto primary = platform().primary_monitor();
    ASSERT_TRUE(primary);
    ASSERT_LT(*primary, monitors.size());

    std::string root = run_command("xwininfo -root");
    MonitorInfo const& monitor = monitors[*primary];
    EXPECT_EQ(static_cast<int>(monitor.rect.size.width), xwininfo_field(root, "Width")) << root;
    EXPECT_EQ(static_cast<int>(monitor.rect.size.height), xwininfo_field(root, "Height")) << root;
    EXPECT_GE(monitor.scale_factor, 1.0);
    EXPECT_LE(monitor.work_area.size.width, monitor.rect.size.width);
    EXPECT_LE(monitor.work_area.size.height, monitor.rect.size.height);
}

}
}
