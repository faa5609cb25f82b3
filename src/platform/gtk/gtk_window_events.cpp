#include "platform/gtk/gtk_window.h"

#include <cctype>
#include <string_view>

namespace orvelant::gtk {

namespace {

bool ends_with_dark(std::string_view name)
{
    // Theme variants are named "Adwaita-dark" or "Adwaita:dark".
    if (name.size() < 5)
        return false;
    std::string_view tail = name.substr(name.size() - 5);
    if (tail[0] != '-' && tail[0] != ':')
        return false;
    std::string_view dark = "dark";
    for (std::size_t index = 0; index < dark.size(); ++index) {
        if (std::tolower(static_cast<unsigned char>(tail[index + 1])) != dark[index])
            return false;
    }
    return true;
}

Theme current_theme(GtkSettings* settings)
{
    gboolean prefer_dark = FALSE;
    gchar* name = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &name, nullptr);
    GCharPtr owned(name);
    return prefer_dark || (name && ends_with_dark(name)) ? Theme::Dark : Theme::Light;
}

}

Theme GtkNativeWindow::theme() const
{
    if (m_forced_theme)
        return *m_forced_theme;
    return current_theme(gtk_widget_get_settings(m_window.get()));
}

void GtkNativeWindow::connect_events()
{
    GtkWidget* window = m_window.get();
    m_signals.connect<&GtkNativeWindow::on_configure>(window, "configure-event", this);
    m_signals.connect<&GtkNativeWindow::on_content_allocated>(m_slot.get(), "size-allocate", this);
    m_signals.connect<&GtkNativeWindow::on_focus_in>(window, "focus-in-event", this);
    m_signals.connect<&GtkNativeWindow::on_focus_out>(window, "focus-out-event", this);
    m_signals.connect<&GtkNativeWindow::on_scale_factor>(G_OBJECT(window), "notify::scale-factor", this);
    m_signals.connect<&GtkNativeWindow::on_delete>(window, "delete-event", this);
    m_signals.connect<&GtkNativeWindow::on_destroy>(window, "destroy", this);
    m_signals.connect<&GtkNativeWindow::on_key_press>(window, "key-press-event", this);
    m_signals.connect<&GtkNativeWindow::on_realize>(window, "realize", this);
    GtkSettings* settings = gtk_widget_get_settings(window);
    m_reported_theme = current_theme(settings);
    m_signals.connect<&GtkNativeWindow::on_theme_setting>(settings, "notify::gtk-application-prefer-dark-theme", this);
    m_signals.connect<&GtkNativeWindow::on_theme_setting>(settings, "notify::gtk-theme-name", this);
}

gboolean GtkNativeWindow::on_configure(GtkWidget*, GdkEventConfigure*)
{
    PhysicalPosition position = outer_position();
    if (m_reported_position != position) {
        m_reported_position = position;
        double scale = scale_factor();
        m_sink.on_moved({ position.x / scale, position.y / scale }, scale);
    }
    return FALSE;
}

// The slot's allocation is the content size; the window's configure event comes before
// GTK has laid the content out, so its size would be one step behind.
void GtkNativeWindow::on_content_allocated(GtkWidget*, GdkRectangle*)
{
    PhysicalSize size = inner_size();
    if (m_reported_size != size) {
        m_reported_size = size;
        double scale = scale_factor();
        m_sink.on_resized({ size.width / scale, size.height / scale }, scale);
    }
}

// A menu of the window's own (a context menu over its content, a menu of its bar, or a
// submenu of either) takes the keyboard grab while it is open, and GTK reports that as
// the window losing the focus; the window stays the active one throughout.
bool GtkNativeWindow::own_menu_holds_grab() const
{
    // A menu grabs the pointer (a device grab) along with the X keyboard grab.
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(m_window.get()));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    GtkWidget* widget = pointer ? gtk_window_group_get_current_device_grab(gtk_window_get_group(native()), pointer) : nullptr;
    if (!widget)
        widget = gtk_grab_get_current();
    if (!widget || !GTK_IS_MENU_SHELL(widget))
        return false;
    while (widget) {
        if (GTK_IS_MENU(widget)) {
            widget = gtk_menu_get_attach_widget(GTK_MENU(widget));
        } else if (GtkWidget* menu = gtk_widget_get_ancestor(widget, GTK_TYPE_MENU)) {
            widget = menu;
        } else {
            return gtk_widget_get_toplevel(widget) == m_window.get();
        }
    }
    return false;
}

// The grab's focus-out is left out, and with it the focus-in that ends it: only changes
// of what was last reported are reported.
void GtkNativeWindow::report_focus(bool focused)
{
    if (m_reported_focus == focused || (!focused && own_menu_holds_grab()))
        return;
    m_reported_focus = focused;
    m_sink.on_focus_changed(focused);
}

gboolean GtkNativeWindow::on_focus_in(GtkWidget*, GdkEventFocus*)
{
    report_focus(true);
    return FALSE;
}

gboolean GtkNativeWindow::on_focus_out(GtkWidget*, GdkEventFocus*)
{
    report_focus(false);
    return FALSE;
}

void GtkNativeWindow::on_scale_factor(GObject*, GParamSpec*)
{
    double scale = scale_factor();
    PhysicalSize size = inner_size();
    m_sink.on_scale_factor_changed(scale, { size.width / scale, size.height / scale });
}

void GtkNativeWindow::on_theme_setting(GtkSettings* settings, GParamSpec*)
{
    Theme theme = current_theme(settings);
    if (m_reported_theme != theme) {
        m_reported_theme = theme;
        m_sink.on_theme_changed(theme);
    }
}

gboolean GtkNativeWindow::on_delete(GtkWidget*, GdkEvent*)
{
    // GTK never closes the window itself; whether it goes is the core's decision.
    m_sink.on_close_requested();
    return TRUE;
}

void GtkNativeWindow::on_destroy(GtkWidget*)
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_signals.disconnect_all();
    m_sink.on_destroyed();
}

// GTK lets a window's accelerators see a key before the focused widget does; macOS
// offers it to the page first and only then to the menu's key equivalents. So this
// handler takes over the window's default order: the focused widget, then accelerators,
// then the window's own key bindings. The web view answers asynchronously: it takes
// every key, and dispatches it again once the page has declined it, when it lets the
// key pass. Letting GTK's default handler run afterwards would hand that key to the web
// view a second time, which would send it to the page again, round and round.
// The shortcuts of closing, quitting and leaving full screen come first all the same
// (shortcut_precedes_page): a page must not be able to trap the user.
gboolean GtkNativeWindow::on_key_press(GtkWidget* widget, GdkEventKey* event)
{
    auto modifiers = GdkModifierType(event->state & gtk_accelerator_get_default_mod_mask());
    if (m_menu_bar && m_menu_bar->activate_reserved(gdk_keyval_to_lower(event->keyval), modifiers))
        return TRUE;
    if (!gtk_window_propagate_key_event(native(), event) && !gtk_window_activate_key(native(), event))
        gtk_bindings_activate_event(G_OBJECT(widget), event);
    return TRUE;
}

void GtkNativeWindow::on_realize(GtkWidget* widget)
{
    gdk_window_set_functions(gtk_widget_get_window(widget), m_functions);
}

}
