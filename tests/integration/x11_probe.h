#pragma once

#include "platform/geometry.h"

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <utility>

struct _XDisplay;

// What the X server and the window manager say about windows, asked over a connection
// of its own, as a pager or taskbar would ask. Xlib's headers stay out of the tests:
// their macros collide with ordinary names.
namespace orvelant::integration {

using XWindowId = unsigned long;

XWindowId x_window_of(GtkWindow*);

struct FrameExtents {
    int left { 0 };
    int right { 0 };
    int top { 0 };
    int bottom { 0 };
    bool operator==(FrameExtents const&) const = default;
};

// A client window as placed by the window manager: its own rectangle on the root
// window, and the frame the manager drew around it.
struct ManagedGeometry {
    PhysicalRect client;
    FrameExtents extents;

    PhysicalRect frame() const;
};

std::string to_string(PhysicalRect const&);

class XConnection {
public:
    XConnection();
    ~XConnection();
    XConnection(XConnection const&) = delete;
    XConnection& operator=(XConnection const&) = delete;

    bool is_open() const { return m_display != nullptr; }

    // Nothing until the window manager has framed the window (_NET_FRAME_EXTENTS).
    std::optional<ManagedGeometry> managed_geometry(XWindowId);
    // The work area the window manager announces (_NET_WORKAREA of the first desktop).
    std::optional<PhysicalRect> work_area();
    // WM_CLASS as a task bar reads it: instance and class name.
    std::optional<std::pair<std::string, std::string>> wm_class(XWindowId);
    // The size of the first image in _NET_WM_ICON; nothing when the window has no icon.
    std::optional<PhysicalSize> icon_size(XWindowId);
    // What a pager's close button sends: _NET_CLOSE_WINDOW to the root window.
    void request_close(XWindowId);

    // A plain window of this connection, mapped; another client's window.
    XWindowId create_window(std::string const& title);
    void destroy_window(XWindowId);

private:
    ::_XDisplay* m_display { nullptr };
};

}
