#include "x11_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <vector>

namespace orvelant::integration {

namespace {

std::vector<long> cardinal_property(Display* display, Window window, char const* name)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, XA_CARDINAL, &type,
            &format, &items, &remaining, &data)
            == Success
        && format == 32) {
        // Format 32 properties come back as longs, whatever the size of long.
        auto* longs = reinterpret_cast<long*>(data);
        values.assign(longs, longs + items);
    }
    if (data)
        XFree(data);
    return values;
}

}

XWindowId x_window_of(GtkWindow* window)
{
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    return gdk_window ? gdk_x11_window_get_xid(gdk_window) : 0;
}

PhysicalRect ManagedGeometry::frame() const
{
    return { { client.position.x - extents.left, client.position.y - extents.top },
        { client.size.width + extents.left + extents.right, client.size.height + extents.top + extents.bottom } };
}

std::string to_string(PhysicalRect const& rect)
{
    return std::to_string(rect.size.width) + "x" + std::to_string(rect.size.height) + " at "
        + std::to_string(rect.position.x) + "," + std::to_string(rect.position.y);
}

XConnection::XConnection()
    : m_display(XOpenDisplay(nullptr))
{
}

XConnection::~XConnection()
{
    if (m_display)
        XCloseDisplay(m_display);
}

std::optional<ManagedGeometry> XConnection::managed_geometry(XWindowId window)
{
    if (!window)
        return std::nullopt;
    auto extents = cardinal_property(m_display, window, "_NET_FRAME_EXTENTS");
    if (extents.size() != 4)
        return std::nullopt;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.map_state != IsViewable)
        return std::nullopt;
    int x = 0;
    int y = 0;
    Window child = None;
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return ManagedGeometry {
        { { x, y }, { static_cast<std::uint32_t>(attributes.width), static_cast<std::uint32_t>(attributes.height) } },
        { static_cast<int>(extents[0]), static_cast<int>(extents[1]), static_cast<int>(extents[2]),
            static_cast<int>(extents[3]) },
    };
}

std::optional<PhysicalRect> XConnection::work_area()
{
    auto area = cardinal_property(m_display, DefaultRootWindow(m_display), "_NET_WORKAREA");
    if (area.size() < 4)
        return std::nullopt;
    return PhysicalRect { { static_cast<std::int32_t>(area[0]), static_cast<std::int32_t>(area[1]) },
        { static_cast<std::uint32_t>(area[2]), static_cast<std::uint32_t>(area[3]) } };
}

std::optional<std::pair<std::string, std::string>> XConnection::wm_class(XWindowId window)
{
    XClassHint hint {};
    if (!window || !XGetClassHint(m_display, window, &hint))
        return std::nullopt;
    std::pair<std::string, std::string> names { hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : "" };
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return names;
}

std::optional<PhysicalSize> XConnection::icon_size(XWindowId window)
{
    auto icon = cardinal_property(m_display, window, "_NET_WM_ICON");
    if (icon.size() < 2)
        return std::nullopt;
    return PhysicalSize { static_cast<std::uint32_t>(icon[0]), static_cast<std::uint32_t>(icon[1]) };
}

void XConnection::request_close(XWindowId window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    // Source indication 2: a pager, acting for the user.
    event.xclient.data.l[1] = 2;
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(m_display);
}

XWindowId XConnection::create_window(std::string const& title)
{
    Window window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 100, 100, 300, 200, 0,
        BlackPixel(m_display, DefaultScreen(m_display)), WhitePixel(m_display, DefaultScreen(m_display)));
    XStoreName(m_display, window, title.c_str());
    XWMHints hints {};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(m_display, window, &hints);
    XMapWindow(m_display, window);
    XFlush(m_display);
    return window;
}

void XConnection::destroy_window(XWindowId window)
{
    XDestroyWindow(m_display, window);
    XFlush(m_display);
}

}
