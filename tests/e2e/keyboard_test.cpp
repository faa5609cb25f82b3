#include "e2e_harness.h"

#include "platform/gtk/gtk_window.h"
#include "platform/gtk/wkg_web_view.h"
#include "shell/menu.h"

#include <gtest/gtest.h>

namespace orvelant::e2e {
namespace {

Menu close_and_quit_menu()
{
    using enum PredefinedItemKind;
    return { {
        { "File", std::nullopt, true,
            { { .kind = CloseWindow, .label = "Close Window", .shortcut = Shortcut { Modifier::Command, "w" } },
                { .kind = Quit, .label = "Quit", .shortcut = Shortcut { Modifier::Command, "q" } } } },
    } };
}

// A key reaches the page before the menu: what the page keeps, the menu never sees; what
// the page lets go still triggers the menu item.
TEST(GtkKeyboard, ThePageSeesShortcutsBeforeTheMenu)
{
    SharedWebView& shared = shared_web_view();
    auto& window = dynamic_cast<gtk::GtkNativeWindow&>(*shared.window);
    GtkWidget* engine_view = GTK_WIDGET(dynamic_cast<gtk::WkgWebView&>(*shared.view).native());
    ASSERT_TRUE(platform().install_menu(close_and_quit_menu(), menu_sink()));
    ASSERT_TRUE(shared.load("shell://localhost/keys.html"));

    // Created with keyboard focus in the page.
    EXPECT_EQ(gtk_window_get_focus(window.native()), engine_view);
    window.focus();
    ASSERT_TRUE(run_until([&] { return gtk_window_is_active(window.native()); }));

    menu_sink().activations.clear();
    std::size_t from = shared.client.messages.size();
    // Typed on the X server's keyboard, into the window that has the focus.
    run_command("xdotool key ctrl+w ctrl+q");
    ASSERT_TRUE(run_until([] { return !menu_sink().activations.empty(); }));

    EXPECT_TRUE(shared.client.wait_for_message("key", from));
    ASSERT_EQ(menu_sink().activations.size(), 1u);
    EXPECT_EQ(menu_sink().activations[0].first, PredefinedItemKind::Quit);
    EXPECT_EQ(menu_sink().activations[0].second, shared.window->id());
}

}
}
