#include "shell_harness.h"
#include "x11_probe.h"

#include "bridge/bridge.h"
#include "file_drag_source.h"
#include "platform/gtk/wkg_web_view.h"

#include <gtest/gtest.h>

#include <mutex>

// A local page in the main window listening through the event commands, in the whole
// shell on the real engine; what it hears it reports back through the test's own command.
namespace orvelant::integration {
namespace {

using nlohmann::json;
using test_support::FileDragSource;

std::string const page_url = "shell://localhost/events.html";

struct EventsShell {
    ShellRun shell { page_url, local_page_asset_table() };
    PageReports& reports { shell.reports };

    std::function<std::string()> describe() const
    {
        return [this] { return reports.describe(); };
    }
};

TEST(PageEvents, AResizeByTheXServerReachesThePageInWholePhysicalPixels)
{
    EventsShell run;
    std::optional<PhysicalSize> content;
    Steps steps;
    steps.wait_for("the page to listen", [&] { return run.reports.has("listening"); }, run.describe())
        .then("resize the window through the X server", [&] {
            run_command("xdotool windowsize " + std::to_string(x_window_of(run.shell.main_gtk_window())) + " 1100 760");
        })
        .wait_for("a resize to 1100 wide", [&] {
            for (auto const& size : run.reports.of("resize")) {
                if (size["width"] == 1100)
                    return true;
            }
            return false;
        }, run.describe())
        .wait_for("the content to be laid out", [&] {
            content = run.shell.main_window()->native_window()->inner_size();
            return content->width == 1100;
        })
        .then("quit", [&] { run.shell.app().quit(); });
    auto status = run.shell.run(steps);
    ASSERT_TRUE(status) << describe(status);
    ASSERT_TRUE(content);

    auto sizes = run.reports.of("resize");
    ASSERT_FALSE(sizes.empty());
    json const& last = sizes.back();
    EXPECT_TRUE(last["width"].is_number_integer()) << last;
    EXPECT_TRUE(last["height"].is_number_integer()) << last;
    // The page area: the X window less the menu bar above it. (The main window is at
    // least 1024 x 640.)
    EXPECT_EQ(last, (json { { "width", content->width }, { "height", content->height } }));
    EXPECT_LT(last["height"].get<int>(), 760);
}

TEST(PageEvents, TwoListenersOfOneNameGetConsecutiveIdsAndBothHearOneEmit)
{
    EventsShell run;
    Steps steps;
    steps.wait_for("both listeners to hear", [&] { return run.reports.has("twice-first") && run.reports.has("twice-second"); }, run.describe())
        .then("quit", [&] { run.shell.app().quit(); });
    auto status = run.shell.run(steps);
    ASSERT_TRUE(status) << describe(status);

    auto listening = run.reports.of("listening");
    ASSERT_EQ(listening.size(), 1u);
    auto first = listening[0]["first"].get<std::uint32_t>();
    auto second = listening[0]["second"].get<std::uint32_t>();
    EXPECT_EQ(second, first + 1);
    // Each handler sees its own id in the event.
    EXPECT_EQ(run.reports.of("twice-first"), std::vector<json> { first });
    EXPECT_EQ(run.reports.of("twice-second"), std::vector<json> { second });
}

TEST(PageEvents, APageListeningForTheCloseRequestKeepsTheWindowUntilItLetsGo)
{
    EventsShell run;
    Steps steps;
    auto active = [&] { return run.shell.main_gtk_window() && gtk_window_is_active(run.shell.main_gtk_window()); };
    steps.wait_for("the page to listen", [&] { return run.reports.has("listening"); }, run.describe())
        .wait_for("the window to be active", active)
        .then("press ctrl+w", [&] { run_command("xdotool key ctrl+w"); })
        .wait_for("the page to hear the close request", [&] { return run.reports.has("close-requested"); }, run.describe())
        .then("press ctrl+w again", [&] {
            EXPECT_NE(run.shell.main_window(), nullptr) << "the first request closed the window";
            run_command("xdotool key ctrl+w");
        })
        .wait_for("the page to hear it again", [&] { return run.reports.of("close-requested").size() == 2; }, run.describe())
        .then("let the page stop holding", [&] {
            EXPECT_NE(run.shell.main_window(), nullptr) << "the second request closed the window";
            run.shell.evaluate("window.releaseClose()");
        })
        .wait_for("the page to let go", [&] { return run.reports.has("released"); }, run.describe())
        .wait_for("the window to be active", active)
        .then("press ctrl+w a last time", [&] { run_command("xdotool key ctrl+w"); });
    auto status = run.shell.run(steps);
    ASSERT_TRUE(status) << describe(status);
    EXPECT_EQ(*status, 0);

    // Every request reached the page with a null payload.
    EXPECT_EQ(run.reports.of("close-requested"), (std::vector<json> { nullptr, nullptr }));
    using enum RunEventKind;
    EXPECT_EQ(run.shell.events, (std::vector<RunEventKind> { Ready, CloseRequested, CloseRequested, CloseRequested, ExitRequested, Exit }));
    EXPECT_TRUE(run.shell.app().windows().empty());
}

TEST(PageEvents, AFileDroppedOnTheWindowReachesThePageWithItsPath)
{
    EventsShell run;
    std::filesystem::path file = fixture_path("plain.html");
    std::unique_ptr<FileDragSource> source;
    bool pointer_done = false;
    Steps steps;
    steps.wait_for("the page to listen", [&] { return run.reports.has("listening"); }, run.describe())
        .then("show a drag source", [&] { source = std::make_unique<FileDragSource>(file, 1000, 100); }) // right of the main window
        .wait_for("the drag source", [&] { return source->centre().has_value(); })
        .then("drag the file onto the page", [&] {
            gdk_display_sync(gdk_display_get_default());
            auto [from_x, from_y] = *source->centre();
            auto* view = GTK_WIDGET(dynamic_cast<gtk::WkgWebView&>(*run.shell.main_window()->web_view()).native());
            int view_x = 0;
            int view_y = 0;
            gdk_window_get_origin(gtk_widget_get_window(gtk_widget_get_toplevel(view)), &view_x, &view_y);
            int inside_x = 0;
            int inside_y = 0;
            gtk_widget_translate_coordinates(view, gtk_widget_get_toplevel(view), 0, 0, &inside_x, &inside_y);
            int to_x = view_x + inside_x + 300;
            int to_y = view_y + inside_y + 200;
            auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
            std::string script = "mousemove " + at(from_x, from_y) + " mousedown 1 sleep 0.1 mousemove " + at(from_x + 20, from_y + 10)
                + " sleep 0.1 mousemove " + at(from_x + 50, from_y + 20) + " sleep 0.1 mousemove " + at(to_x - 10, to_y - 10)
                + " sleep 0.2 mousemove " + at(to_x, to_y) + " sleep 0.2 mouseup 1";
            EXPECT_TRUE(test_support::start_pointer_script(script, pointer_done));
        })
        .wait_for("the page to hear the drop", [&] { return run.reports.has("drop"); }, run.describe())
        .wait_for("the pointer script to end", [&] { return pointer_done; })
        .then("quit", [&] {
            source.reset();
            run.shell.app().quit();
        });
    auto status = run.shell.run(steps);
    ASSERT_TRUE(status) << describe(status);

    auto drops = run.reports.of("drop");
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]["paths"], json::array({ file.string() }));
    // In points from the page's top-left corner.
    EXPECT_EQ(drops[0]["position"], (json { { "x", 300.0 }, { "y", 200.0 } }));
}

}
}
