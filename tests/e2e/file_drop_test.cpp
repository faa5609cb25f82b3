#include "e2e_harness.h"

#include "file_drag_source.h"
#include "platform/gtk/gtk_window.h"
#include "platform/gtk/wkg_web_view.h"

#include <gtest/gtest.h>

namespace orvelant::e2e {
namespace {

using nlohmann::json;

using test_support::FileDragSource;

// Runs a pointer script on the X server while the loop keeps running: this process is
// both ends of the drag and has to answer the drag protocol meanwhile.
bool run_pointer_script(std::string const& arguments)
{
    bool exited = false;
    return test_support::start_pointer_script(arguments, exited) && run_until([&] { return exited; });
}

TEST(WkgFileDrop, AFileDraggedOntoTheWebViewBecomesEventsForTheClientNotThePage)
{
    SharedWebView& shared = shared_web_view();
    ASSERT_TRUE(shared.load("shell://localhost/drop.html"));
    std::filesystem::path file = fixture_path("order.html");
    FileDragSource source(file, 1000, 100);
    ASSERT_TRUE(run_until([&] { return source.centre().has_value(); }));
    gdk_display_sync(gdk_display_get_default());

    // Into the web view by its own top-left corner, which sits under the menu bar.
    GtkWidget* view = GTK_WIDGET(dynamic_cast<gtk::WkgWebView&>(*shared.view).native());
    int view_x = 0;
    int view_y = 0;
    gtk_widget_translate_coordinates(view, gtk_widget_get_toplevel(view), 0, 0, &view_x, &view_y);
    int window_x = 0;
    int window_y = 0;
    gtk_window_get_position(dynamic_cast<gtk::GtkNativeWindow&>(*shared.window).native(), &window_x, &window_y);
    int target_x = window_x + view_x + 300;
    int target_y = window_y + view_y + 200;

    shared.client.file_drops.clear();
    std::string script = "mousemove 1050 150 mousedown 1 sleep 0.1 mousemove 1070 160 sleep 0.1 mousemove 1100 170 "
                         "sleep 0.1 mousemove "
        + std::to_string(target_x - 10) + " " + std::to_string(target_y - 10) + " sleep 0.2 mousemove "
        + std::to_string(target_x) + " " + std::to_string(target_y) + " sleep 0.2 mouseup 1";
    ASSERT_TRUE(run_pointer_script(script));
    ASSERT_TRUE(run_until([&] {
        return !shared.client.file_drops.empty() && shared.client.file_drops.back().phase == FileDropPhase::Drop;
    }));

    auto const& drops = shared.client.file_drops;
    EXPECT_EQ(drops.front().phase, FileDropPhase::Enter);
    EXPECT_EQ(drops.front().paths, std::vector<std::string> { file.string() });
    for (std::size_t index = 1; index + 1 < drops.size(); ++index)
        EXPECT_EQ(drops[index].phase, FileDropPhase::Over) << "event " << index;
    FileDropEvent const& drop = drops.back();
    EXPECT_EQ(drop.paths, std::vector<std::string> { file.string() });
    EXPECT_EQ(drop.x, 300);
    EXPECT_EQ(drop.y, 200);

    std::size_t from = shared.client.messages.size();
    shared.view->evaluate_script(
        "window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({ type: 'drag-events', seen: window.__dragEvents }))");
    auto seen = shared.client.wait_for_message("drag-events", from);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->body["seen"], json::array());
}

}
}
