#include "shell_harness.h"

#include "menu_probe.h"

#include <gtest/gtest.h>

namespace orvelant::integration {
namespace {

using test_support::find_menu_bar;
using test_support::item_labelled;

std::vector<GtkWindow*> about_dialogs()
{
    std::vector<GtkWindow*> found;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        if (GTK_IS_ABOUT_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
            found.push_back(GTK_WINDOW(item->data));
    }
    g_list_free(toplevels);
    return found;
}

// Orvelant > About Orvelant in the main window's menu bar, as the user picks it.
void choose_about(GtkWindow* window)
{
    GtkWidget* bar = find_menu_bar(GTK_WIDGET(window));
    GtkMenuItem* app_menu = bar ? item_labelled(bar, "Orvelant") : nullptr;
    GtkWidget* submenu = app_menu ? gtk_menu_item_get_submenu(app_menu) : nullptr;
    GtkMenuItem* about = submenu ? item_labelled(submenu, "About Orvelant") : nullptr;
    ASSERT_TRUE(about) << "no Orvelant > About Orvelant item in the menu bar";
    gtk_menu_item_activate(about);
}

// Choosing About while its window is open brings that window back instead of stacking a
// second one over it; once closed, About opens a fresh one. The window belongs to the main
// window (transient for it), so the window manager keeps it above and closes it with it.
TEST(AboutWindow, ChoosingAboutAgainPresentsTheOpenWindowTransientForTheMainWindow)
{
    TestServer server;
    ShellRun shell(server.url("/plain.html"));
    std::vector<GtkWindow*> after_first, after_second, after_reopen;
    GtkWindow* parent = nullptr;
    GtkWindow* main_window = nullptr;
    Steps steps;
    steps.wait_for("the page", [&] { return server.received("/beacon/ready"); })
        .then("choose About", [&] { choose_about(shell.main_gtk_window()); })
        .wait_for("the About window", [&] { return about_dialogs().size() == 1; })
        .then("choose About again", [&] {
            after_first = about_dialogs();
            parent = gtk_window_get_transient_for(after_first.front());
            main_window = shell.main_gtk_window();
            choose_about(shell.main_gtk_window());
        })
        // Anything the second choice would open is shown on the same turn.
        .then("count the About windows", [&] {
            after_second = about_dialogs();
            for (GtkWindow* dialog : after_second)
                gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
        })
        .wait_for("the About window to close", [&] { return about_dialogs().empty(); })
        .then("choose About after closing it", [&] { choose_about(shell.main_gtk_window()); })
        .wait_for("a new About window", [&] { return !about_dialogs().empty(); })
        .then("quit", [&] {
            after_reopen = about_dialogs();
            shell.app().quit();
        });
    auto status = shell.run(steps);
    ASSERT_TRUE(status && *status == 0) << describe(status);

    ASSERT_EQ(after_first.size(), 1u);
    EXPECT_EQ(parent, main_window);
    EXPECT_NE(parent, nullptr);
    EXPECT_EQ(after_second, after_first) << "a second About window was opened";
    EXPECT_EQ(after_reopen.size(), 1u);
}

}
}
