#include "platform/gtk/gtk_frame_extents.h"

#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>

namespace orvelant::gtk {

namespace {

std::optional<FrameExtents> read_frame_extents(Display* display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(
        display, window, property, 0, 4, False, XA_CARDINAL, &type, &format, &count, &remaining, &data);
    std::optional<FrameExtents> extents;
    if (status == Success && type == XA_CARDINAL && format == 32 && count == 4) {
        // Format 32 properties arrive as longs, whatever their width.
        auto const* values = reinterpret_cast<long const*>(data);
        auto side = [](long value) { return static_cast<std::uint32_t>(value > 0 ? value : 0); };
        extents = FrameExtents { side(values[0]), side(values[1]), side(values[2]), side(values[3]) };
    }
    if (data)
        XFree(data);
    return extents;
}

}

std::optional<FrameExtents> window_manager_frame_estimate(GdkDisplay* display)
{
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return std::nullopt;
    GdkScreen* screen = gdk_display_get_default_screen(display);
    if (!gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS")))
        return std::nullopt;

    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    Window root = GDK_WINDOW_XID(gdk_screen_get_root_window(screen));
    Atom request = gdk_x11_get_xatom_by_name_for_display(display, "_NET_REQUEST_FRAME_EXTENTS");
    Atom extents_atom = gdk_x11_get_xatom_by_name_for_display(display, "_NET_FRAME_EXTENTS");

    // An ordinary top-level window that is never mapped: the manager estimates the frame
    // it would give it and writes it on the window.
    Window probe = XCreateSimpleWindow(xdisplay, root, 0, 0, 1, 1, 0, 0, 0);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = probe;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(xdisplay, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);

    // The answer takes one round trip through the manager; one that never answers is
    // given a tenth of a second.
    std::optional<FrameExtents> extents;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    do {
        XSync(xdisplay, False);
        extents = read_frame_extents(xdisplay, probe, extents_atom);
        if (!extents)
            g_usleep(1000);
    } while (!extents && std::chrono::steady_clock::now() < deadline);
    XDestroyWindow(xdisplay, probe);
    XFlush(xdisplay);
    return extents;
}

}
