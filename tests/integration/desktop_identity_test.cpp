#include "shell_harness.h"
#include "x11_probe.h"

#include "shell/menu.h"

#include <gtest/gtest.h>

namespace orvelant::integration {
namespace {

GtkWindow* mapped_about_dialog()
{
    GList* toplevels = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* item = toplevels; item && !found; item = item->next) {
        if (GTK_IS_ABOUT_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data)))
            found = GTK_WINDOW(item->data);
    }
    g_list_free(toplevels);
    return found;
}

// What a task bar reads from the X server to group windows under the launcher entry: the
// main window and a dialog the shell opens both carry the program's class and the icon.
TEST(DesktopIdentity, TheMainWindowAndItsDialogsCarryTheProgramClassAndTheProductIcon)
{
    TestServer server;
    ShellRun shell(server.url("/plain.html"));
    XConnection x;
    ASSERT_TRUE(x.is_open());
    using Names = std::pair<std::string, std::string>;
    std::optional<Names> main_class, dialog_class;
    std::optional<PhysicalSize> main_icon, dialog_icon;
    Steps steps;
    steps.wait_for("the page", [&] { return server.received("/beacon/ready"); })
        .then("open About", [&] { shell.platform().show_about(AboutMetadata { .name = "Orvelant", .version = "0.1.0" }); })
        .wait_for("the About dialog", [&] { return mapped_about_dialog() != nullptr; })
        .then("read both windows", [&] {
            auto main = x_window_of(shell.main_gtk_window());
            auto dialog = x_window_of(mapped_about_dialog());
            main_class = x.wm_class(main);
            main_icon = x.icon_size(main);
            dialog_class = x.wm_class(dialog);
            dialog_icon = x.icon_size(dialog);
            gtk_widget_destroy(GTK_WIDGET(mapped_about_dialog()));
            shell.app().quit();
        });
    auto status = shell.run(steps);
    ASSERT_TRUE(status) << describe(status);

    Names const expected { "com.orvelant.app", "com.orvelant.app" };
    EXPECT_EQ(main_class, expected);
    EXPECT_EQ(dialog_class, expected);
    EXPECT_EQ(main_icon, (PhysicalSize { 32, 32 }));
    EXPECT_EQ(dialog_icon, (PhysicalSize { 32, 32 }));
    EXPECT_STREQ(g_get_application_name(), "Orvelant");
}

}
}
