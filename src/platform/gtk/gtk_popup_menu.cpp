#include "platform/gtk/gtk_popup_menu.h"

#include "platform/gtk/gtk_window.h"

#include <cmath>

namespace orvelant::gtk {

GtkPopupMenu::GtkPopupMenu(
    std::shared_ptr<MenuNode> menu, GtkNativeWindow& window, MenuActivationSink& sink, std::optional<LogicalPosition> at)
    : m_menu(GObjectPtr<GtkWidget>::adopt(gtk_menu_new()))
    , m_accelerators(GObjectPtr<GtkAccelGroup>::adopt(gtk_accel_group_new()))
{
    gtk_menu_set_accel_group(GTK_MENU(m_menu.get()), m_accelerators.get());
    m_rendering = std::make_unique<GtkMenuRendering>(
        std::move(menu), GTK_MENU_SHELL(m_menu.get()), m_accelerators.get(), sink, window.id());
    GtkWidget* content = GTK_WIDGET(window.content_slot());
    GtkWidget* toplevel = GTK_WIDGET(window.native());
    gtk_menu_attach_to_widget(GTK_MENU(m_menu.get()), content, nullptr);
    GdkWindow* surface = gtk_widget_get_window(toplevel);
    if (!surface)
        return;
    GdkRectangle point { 0, 0, 1, 1 };
    if (at) {
        // Points from the content's corner, below the menu bar, into the toplevel's.
        gtk_widget_translate_coordinates(content, toplevel, static_cast<int>(std::lround(at->x)),
            static_cast<int>(std::lround(at->y)), &point.x, &point.y);
    } else if (GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(toplevel))) {
        gdk_window_get_device_position(surface, gdk_seat_get_pointer(seat), &point.x, &point.y, nullptr);
    }
    gtk_menu_popup_at_rect(GTK_MENU(m_menu.get()), surface, &point, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
}

GtkPopupMenu::~GtkPopupMenu()
{
    m_rendering.reset();
    gtk_widget_destroy(m_menu.get());
}

}
