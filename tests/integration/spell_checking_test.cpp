#include "shell_harness.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <webkit2/webkit2.h>

namespace orvelant::integration {
namespace {

WebKitWebView* web_view_in(GtkWidget* widget)
{
    if (WEBKIT_IS_WEB_VIEW(widget))
        return WEBKIT_WEB_VIEW(widget);
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    WebKitWebView* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child && !found; child = child->next)
        found = web_view_in(GTK_WIDGET(child->data));
    g_list_free(children);
    return found;
}

// What the engine offers in its context menu: its spelling guesses, in order.
struct ContextMenuSeen {
    bool shown { false };
    std::vector<std::string> guesses;
};

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer data)
{
    auto& seen = *static_cast<ContextMenuSeen*>(data);
    seen.shown = true;
    for (GList* item = webkit_context_menu_get_items(menu); item; item = item->next) {
        auto* menu_item = WEBKIT_CONTEXT_MENU_ITEM(item->data);
        if (webkit_context_menu_item_get_stock_action(menu_item) != WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS)
            continue;
        // A guess's text is only on its GtkAction, which GTK 3 deprecates.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GtkAction* action = webkit_context_menu_item_get_action(menu_item);
        char const* label = action ? gtk_action_get_label(action) : nullptr;
        G_GNUC_END_IGNORE_DEPRECATIONS
        seen.guesses.emplace_back(label ? label : "");
    }
    // Nothing is shown: the test only reads the menu.
    return TRUE;
}

// A misspelt word in a text field is the spell checker's: the context menu over it offers
// the engine's corrections, which it does only with spell checking on and a dictionary
// for the user's language (the test command installs the English one; C and en_US
// locales both check in English).
TEST(SpellChecking, AMisspeltWordInATextFieldGetsTheEnginesCorrections)
{
    TestServer server;
    ShellRun shell(server.url("/spelling.html"));
    ContextMenuSeen seen;
    Steps steps;
    steps.wait_for("the page", [&] { return server.received("/beacon/ready"); })
        .then("ask for the context menu over the selected word", [&] {
            WebKitWebView* view = web_view_in(GTK_WIDGET(shell.main_gtk_window()));
            ASSERT_TRUE(view);
            g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), &seen);
            gtk_widget_grab_focus(GTK_WIDGET(view));
            gboolean handled = FALSE;
            // The keyboard's Menu key: the menu for what is selected.
            g_signal_emit_by_name(view, "popup-menu", &handled);
        })
        .wait_for("the context menu", [&] { return seen.shown; })
        .then("quit", [&] { shell.app().quit(); });
    auto status = shell.run(steps);
    ASSERT_TRUE(status && *status == 0) << describe(status);
    EXPECT_NE(std::ranges::find(seen.guesses, "spelling"), seen.guesses.end())
        << "the engine offered " << seen.guesses.size() << " spelling guesses for \"speling\", none of them \"spelling\"";
}

}
}
