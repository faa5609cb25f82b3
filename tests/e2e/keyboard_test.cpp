#include "e2e_harness.h"

#include "platform/gtk/gtk_window.h"
#include "platform/gtk/wkg_web_view.h"
#include "shell/menu_model.h"

#include <gtest/gtest.h>

namespace orvelant::e2e {
namespace {

using enum PredefinedItemKind;

Menu file_menu(std::vector<MenuItem> items)
{
    return { { { "File", std::nullopt, true, std::move(items) } } };
}

// Loads `page` into the shared window, with keyboard focus in the page and the window
// active, so that keys typed on the X server's keyboard reach it.
void type_into_page(SharedWebView& shared, std::string const& page)
{
    auto& window = dynamic_cast<gtk::GtkNativeWindow&>(*shared.window);
    GtkWidget* engine_view = GTK_WIDGET(dynamic_cast<gtk::WkgWebView&>(*shared.view).native());
    ASSERT_TRUE(shared.load(page));
    // Created with keyboard focus in the page.
    EXPECT_EQ(gtk_window_get_focus(window.native()), engine_view);
    window.focus();
    ASSERT_TRUE(run_until([&] { return gtk_window_is_active(window.native()); }));
}

// The keys the page reported from message `from` on.
std::vector<std::string> keys_seen_by_page(SharedWebView& shared, std::size_t from)
{
    std::vector<std::string> keys;
    for (std::size_t index = from; index < shared.client.messages.size(); ++index) {
        auto const& body = shared.client.messages[index].body;
        if (body.is_object() && body.value("type", "") == "key")
            keys.push_back(body.value("key", ""));
    }
    return keys;
}

// A key reaches the page before the menu: what the page keeps, the menu never sees; what
// the page lets go still triggers the menu item.
TEST(GtkKeyboard, ThePageSeesShortcutsBeforeTheMenu)
{
    SharedWebView& shared = shared_web_view();
    auto menu = file_menu({ { .kind = Minimize, .label = "Minimize", .shortcut = Shortcut { Modifier::Command, "m" } },
        { .kind = Hide, .label = "Hide", .shortcut = Shortcut { Modifier::Command, "h" } } });
    ASSERT_TRUE(platform().set_app_menu(menu_model_from(menu), menu_sink()));
    type_into_page(shared, "shell://localhost/keys.html");

    menu_sink().activations.clear();
    std::size_t from = shared.client.messages.size();
    run_command("xdotool key ctrl+m ctrl+h");
    ASSERT_TRUE(run_until([] { return !menu_sink().activations.empty(); }));

    EXPECT_TRUE(shared.client.wait_for_message("key", from));
    ASSERT_EQ(menu_sink().activations.size(), 1u);
    EXPECT_EQ(menu_sink().activations[0].first, Hide);
    EXPECT_EQ(menu_sink().activations[0].second, shared.window->id());
}

// Closing, quitting and leaving full screen are the user's, whatever the page does with
// keys: their shortcuts go to the menu and never reach the page, under whatever key the
// menu binds them to.
TEST(GtkKeyboard, APageThatCancelsEveryKeyCannotKeepCloseQuitOrFullScreen)
{
    SharedWebView& shared = shared_web_view();
    auto menu = file_menu({ { .kind = CloseWindow, .label = "Close", .shortcut = Shortcut { Modifier::Command, "w" } },
        { .kind = Quit, .label = "Quit", .shortcut = Shortcut { Modifier::Command | Modifier::Shift, "x" } },
        { .kind = Fullscreen, .label = "Full Screen" },
        { .kind = Minimize, .label = "Minimize", .shortcut = Shortcut { Modifier::Command, "m" } } });
    ASSERT_TRUE(platform().set_app_menu(menu_model_from(menu), menu_sink()));
    type_into_page(shared, "shell://localhost/trap-keys.html");

    menu_sink().activations.clear();
    std::size_t from = shared.client.messages.size();
    // Ctrl+Q is no shortcut of this menu: it is the page's like any other key. The last
    // key is the page's, so every key before it has been through by the time it is seen.
    run_command("xdotool key ctrl+w ctrl+shift+x F11 ctrl+q ctrl+m");
    ASSERT_TRUE(run_until([&] {
        auto keys = keys_seen_by_page(shared, from);
        return std::ranges::find(keys, "m") != keys.end();
    }));

    using Activation = std::pair<PredefinedItemKind, std::optional<WindowId>>;
    EXPECT_EQ(menu_sink().activations,
        (std::vector<Activation> { { CloseWindow, shared.window->id() }, { Quit, shared.window->id() }, { Fullscreen, shared.window->id() } }));
    EXPECT_EQ(keys_seen_by_page(shared, from), (std::vector<std::string> { "q", "m" }));
}

}
}
