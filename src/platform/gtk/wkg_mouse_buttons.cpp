#include "platform/gtk/wkg_mouse_buttons.h"

#include <optional>

namespace orvelant::gtk {

namespace {

// The page's numbering and `buttons` bit of a GDK navigation button.
struct PageButton {
    int number;
    int bit;
};

std::optional<PageButton> page_button(guint gdk_button)
{
    switch (gdk_button) {
    case 8:
        return PageButton { 3, 8 };
    case 9:
        return PageButton { 4, 16 };
    }
    return std::nullopt;
}

// GDK's mask knows only the first five buttons, so the navigation buttons held besides
// this one cannot be told.
int held_buttons(guint state)
{
    return ((state & GDK_BUTTON1_MASK) ? 1 : 0) | ((state & GDK_BUTTON3_MASK) ? 2 : 0)
        | ((state & GDK_BUTTON2_MASK) ? 4 : 0);
}

}

WkgMouseButtons::WkgMouseButtons(GtkWidget* view, WebViewClient& client)
    : m_client(client)
{
    // Run before the engine's class handlers, so that a consumed event never reaches them.
    m_signals.connect<&WkgMouseButtons::on_button>(view, "button-press-event", this);
    m_signals.connect<&WkgMouseButtons::on_button>(view, "button-release-event", this);
}

gboolean WkgMouseButtons::on_button(GtkWidget* view, GdkEventButton* event)
{
    auto button = page_button(event->button);
    if (!button)
        return FALSE;
    // GTK follows the second press of a double click with an event of its own; the press
    // itself has reached the page already.
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE)
        return TRUE;

    gint origin_x = 0;
    gint origin_y = 0;
    gdk_window_get_origin(gtk_widget_get_window(view), &origin_x, &origin_y);
    if (!gtk_widget_get_has_window(view)) {
        GtkAllocation allocation;
        gtk_widget_get_allocation(view, &allocation);
        origin_x += allocation.x;
        origin_y += allocation.y;
    }
    bool press = event->type == GDK_BUTTON_PRESS;
    m_client.on_navigation_button({
        .press = press,
        .button = button->number,
        .x = event->x_root - origin_x,
        .y = event->y_root - origin_y,
        .screen_x = event->x_root,
        .screen_y = event->y_root,
        .buttons_mask = held_buttons(event->state) | (press ? button->bit : 0),
        .click_count = 1,
        .ctrl = (event->state & GDK_CONTROL_MASK) != 0,
        .meta = (event->state & GDK_META_MASK) != 0,
        .shift = (event->state & GDK_SHIFT_MASK) != 0,
        .alt = (event->state & GDK_MOD1_MASK) != 0,
    });
    return TRUE;
}

}
