#include "e2e_harness.h"
#include "menu_probe.h"

#include "platform/gtk/gtk_window.h"
#include "platform/window_options.h"
#include "shell/menu.h"
#include "shell/menu_model.h"

#include <gtest/gtest.h>

namespace orvelant::e2e {
namespace {

using test_support::find_menu_bar;

MenuItem item(PredefinedItemKind kind, std::string label, std::optional<Shortcut> shortcut = std::nullopt)
{
    return { .kind = kind, .label = std::move(label), .shortcut = std::move(shortcut) };
}

MenuItem separator()
{
    return item(PredefinedItemKind::Separator, "");
}

Menu test_menu()
{
    using enum PredefinedItemKind;
    return { {
        { "Orvelant", std::nullopt, true,
            { item(About, "About Orvelant"), separator(), item(Services, "Services"), separator(),
                item(Hide, "Hide Orvelant", Shortcut { Modifier::Command, "h" }),
                item(HideOthers, "Hide Others", Shortcut { Modifier::Option | Modifier::Command, "h" }), separator(),
                item(Quit, "Quit Orvelant", Shortcut { Modifier::Command, "q" }) } },
        { "File", std::nullopt, true, { item(CloseWindow, "C&lose Window", Shortcut { Modifier::Command, "w" }) } },
        { "Edit", std::nullopt, true,
            { item(Undo, "Undo", Shortcut { Modifier::Command, "z" }),
                item(Redo, "Redo", Shortcut { Modifier::Shift | Modifier::Command, "z" }), separator(),
                item(Copy, "&Copy", Shortcut { Modifier::Command, "c" }) } },
        { "View", std::nullopt, true,
            { item(Fullscreen, "Toggle Full Screen", Shortcut { Modifier::Control | Modifier::Command, "f" }) } },
        { "Help", std::string(help_menu_id), true, {} },
    } };
}

// Each item as shown: its label, or "---" for a separator.
std::vector<std::string> shown_items(GtkWidget* shell)
{
    std::vector<std::string> shown;
    GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
    for (GList* child = children; child; child = child->next) {
        auto* widget = GTK_WIDGET(child->data);
        shown.push_back(GTK_IS_SEPARATOR_MENU_ITEM(widget) ? "---" : gtk_menu_item_get_label(GTK_MENU_ITEM(widget)));
    }
    g_list_free(children);
    return shown;
}

GtkWidget* submenu_titled(GtkWidget* bar, std::string const& title)
{
    GList* children = gtk_container_get_children(GTK_CONTAINER(bar));
    GtkWidget* found = nullptr;
    for (GList* child = children; child && !found; child = child->next) {
        if (title == gtk_menu_item_get_label(GTK_MENU_ITEM(child->data)))
            found = gtk_menu_item_get_submenu(GTK_MENU_ITEM(child->data));
    }
    g_list_free(children);
    return found;
}

TEST(GtkMenu, RendersTheMenuInEveryWindowWithGtkShortcuts)
{
    RecordingWindowSink first_sink;
    RecordingWindowSink second_sink;
    WindowOptions options;
    options.title = "Orvelant menu probe";
    auto existing = platform().create_window(21, options, first_sink);
    ASSERT_TRUE(existing);

    RecordingMenuSink& menu_sink = e2e::menu_sink();
    ASSERT_TRUE(platform().set_app_menu(menu_model_from(test_menu()), menu_sink));
    auto later = platform().create_window(22, options, second_sink);
    ASSERT_TRUE(later);

    for (NativeWindow* window : { existing->get(), later->get() }) {
        GtkWindow* native = dynamic_cast<gtk::GtkNativeWindow&>(*window).native();
        GtkWidget* bar = find_menu_bar(GTK_WIDGET(native));
        ASSERT_TRUE(bar);
        EXPECT_EQ(shown_items(bar), (std::vector<std::string> { "Orvelant", "File", "Edit", "View", "Help" }));
        // No Services and no Hide Others on Linux, and no doubled separator where Services stood.
        EXPECT_EQ(shown_items(submenu_titled(bar, "Orvelant")),
            (std::vector<std::string> { "About Orvelant", "---", "Hide Orvelant", "---", "Quit Orvelant" }));
        EXPECT_EQ(shown_items(submenu_titled(bar, "File")), (std::vector<std::string> { "Close Window" }));
        EXPECT_EQ(shown_items(submenu_titled(bar, "Help")), (std::vector<std::string> {}));
    }

    using enum PredefinedItemKind;
    GObject* second = G_OBJECT(dynamic_cast<gtk::GtkNativeWindow&>(**later).native());
    struct Case {
        guint key;
        GdkModifierType modifiers;
        PredefinedItemKind kind;
    };
    Case const cases[] = {
        { GDK_KEY_w, GDK_CONTROL_MASK, CloseWindow },
        { GDK_KEY_q, GDK_CONTROL_MASK, Quit },
        { GDK_KEY_z, GDK_CONTROL_MASK, Undo },
        { GDK_KEY_z, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK), Redo },
        { GDK_KEY_F11, GdkModifierType(0), Fullscreen },
    };
    for (Case const& shortcut : cases) {
        menu_sink.activations.clear();
        EXPECT_TRUE(gtk_accel_groups_activate(second, shortcut.key, shortcut.modifiers)) << gdk_keyval_name(shortcut.key);
        ASSERT_EQ(menu_sink.activations.size(), 1u) << gdk_keyval_name(shortcut.key);
        EXPECT_EQ(menu_sink.activations[0].first, shortcut.kind) << gdk_keyval_name(shortcut.key);
        EXPECT_EQ(menu_sink.activations[0].second, WindowId { 22 });
    }
    // The macOS full-screen chord is not GNOME's, and Hide Others has no item to answer.
    menu_sink.activations.clear();
    EXPECT_FALSE(gtk_accel_groups_activate(second, GDK_KEY_f, GdkModifierType(GDK_CONTROL_MASK)));
    EXPECT_FALSE(gtk_accel_groups_activate(second, GDK_KEY_h, GdkModifierType(GDK_CONTROL_MASK | GDK_MOD1_MASK)));
    EXPECT_TRUE(menu_sink.activations.empty());

    menu_sink.activations.clear();
    GtkWidget* first_bar = find_menu_bar(GTK_WIDGET(dynamic_cast<gtk::GtkNativeWindow&>(**existing).native()));
    GList* app_items = gtk_container_get_children(GTK_CONTAINER(submenu_titled(first_bar, "Orvelant")));
    gtk_menu_item_activate(GTK_MENU_ITEM(app_items->data));
    g_list_free(app_items);
    ASSERT_EQ(menu_sink.activations.size(), 1u);
    EXPECT_EQ(menu_sink.activations[0].first, About);
    EXPECT_EQ(menu_sink.activations[0].second, WindowId { 21 });

    (*existing)->destroy();
    (*later)->destroy();
}

// A context menu takes the keyboard grab, which GTK reports as the window losing the
// focus; the window stays the active one, so neither the grab nor its end is a focus
// change for the core (and the page's blur and focus events).
TEST(GtkMenu, AContextMenuIsNoFocusChangeOfItsWindow)
{
    SharedWebView& shared = shared_web_view();
    auto& window = dynamic_cast<gtk::GtkNativeWindow&>(*shared.window);
    ASSERT_TRUE(platform().set_app_menu(menu_model_from(test_menu()), menu_sink()));
    window.focus();
    ASSERT_TRUE(run_until([&] { return gtk_window_is_active(window.native()); }));
    auto const reported = shared.window_sink.focus_changes;

    auto menu = MenuNode::create(MenuKind::Menu);
    auto item = MenuNode::create(MenuKind::MenuItem);
    item->set_text("Inspect");
    ASSERT_TRUE(menu->append(item));
    platform().popup_menu(window, menu, LogicalPosition { 20, 20 });
    // GTK has seen the grab's focus-out.
    ASSERT_TRUE(run_until([&] { return !gtk_window_is_active(window.native()); }));
    EXPECT_TRUE(window.is_focused());
    EXPECT_EQ(shared.window_sink.focus_changes, reported);

    run_command("xdotool key Escape");
    ASSERT_TRUE(run_until([&] { return gtk_window_is_active(window.native()); }));
    EXPECT_EQ(shared.window_sink.focus_changes, reported);
}

GtkAboutDialog* open_about_dialog()
{
    GList* toplevels = gtk_window_list_toplevels();
    GtkAboutDialog* found = nullptr;
    for (GList* item = toplevels; item && !found; item = item->next) {
        if (GTK_IS_ABOUT_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
            found = GTK_ABOUT_DIALOG(item->data);
    }
    g_list_free(toplevels);
    return found;
}

TEST(GtkMenu, AboutShowsNameAndVersionAndOnlyTheFieldsGiven)
{
    AboutMetadata about;
    about.name = "Orvelant";
    about.version = "0.1.0";
    platform().show_about(about);
    GtkAboutDialog* dialog = nullptr;
    ASSERT_TRUE(run_until([&] { return (dialog = open_about_dialog()) != nullptr; }));
    EXPECT_STREQ(gtk_about_dialog_get_program_name(dialog), "Orvelant");
    EXPECT_STREQ(gtk_about_dialog_get_version(dialog), "0.1.0");
    EXPECT_EQ(gtk_about_dialog_get_copyright(dialog), nullptr);
    EXPECT_EQ(gtk_about_dialog_get_authors(dialog), nullptr);
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
    EXPECT_EQ(open_about_dialog(), nullptr);

    about.copyright = "Copyright Orvelant";
    about.authors = std::vector<std::string> { "Orvelant Ltd" };
    platform().show_about(about);
    ASSERT_TRUE(run_until([&] { return (dialog = open_about_dialog()) != nullptr; }));
    EXPECT_STREQ(gtk_about_dialog_get_copyright(dialog), "Copyright Orvelant");
    ASSERT_TRUE(gtk_about_dialog_get_authors(dialog));
    EXPECT_STREQ(gtk_about_dialog_get_authors(dialog)[0], "Orvelant Ltd");
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
}

}
}
