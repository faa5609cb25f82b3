#pragma once

#include "platform/geometry.h"
#include "platform/theme.h"

namespace orvelant {

// What a native window reports. The core implements it; a backend calls it on the main
// thread, in the order the window system delivers the notifications.
class WindowEventSink {
public:
    virtual ~WindowEventSink() = default;

    // Measurements are reported as the window system gives them, in points with the
    // window's scale factor; the core makes physical pixels of them.

    // The content area changed size.
    virtual void on_resized(LogicalSize content, double scale_factor) = 0;
    // The outer frame's top-left corner, y measured downward from the top of the screen.
    virtual void on_moved(LogicalPosition frame, double scale_factor) = 0;
    virtual void on_focus_changed(bool focused) = 0;
    virtual void on_scale_factor_changed(double scale_factor, LogicalSize content) = 0;
    virtual void on_theme_changed(Theme) = 0;
    // The user asked to close (close button, window manager). The backend has already
    // refused the native close; the core decides and calls NativeWindow::destroy().
    virtual void on_close_requested() = 0;
    // The native window is going away; nothing is reported for it afterwards.
    virtual void on_destroyed() = 0;
};

}
