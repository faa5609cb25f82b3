#pragma once

#include "platform/geometry.h"
#include "platform/window_events.h"

#include <cstdint>
#include <string>

namespace orvelant {

using WindowId = std::uint64_t;

// A native top-level window. Main thread only. Created by Platform::create_window.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    virtual WindowId id() const = 0;

    virtual void set_title(std::string const&) = 0;
    virtual std::string title() const = 0;

    virtual double scale_factor() const = 0;
    // The content area (below any menu bar) and the whole frame the window system drew,
    // in screen coordinates. Before the window is shown, what it will get.
    virtual PhysicalSize inner_size() const = 0;
    virtual PhysicalPosition inner_position() const = 0;
    virtual PhysicalSize outer_size() const = 0;
    virtual PhysicalPosition outer_position() const = 0;
    virtual void set_outer_position(PhysicalPosition) = 0;
    // The appearance the window follows.
    virtual Theme theme() const = 0;

    virtual bool is_visible() const = 0;
    virtual bool is_minimized() const = 0;
    // Whether the window has keyboard focus (is the key window).
    virtual bool is_focused() const = 0;
    virtual bool is_decorated() const = 0;
    virtual bool is_resizable() const = 0;
    virtual bool is_maximizable() const = 0;
    virtual bool is_minimizable() const = 0;
    virtual bool is_closable() const = 0;
    // Whether the window takes input at all.
    virtual bool is_enabled() const = 0;
    virtual bool is_always_on_top() const = 0;
    virtual void show() = 0;
    // Brings the window to the front and gives it keyboard focus.
    virtual void focus() = 0;
    virtual void minimize() = 0;
    virtual bool is_maximized() const = 0;
    virtual void set_maximized(bool) = 0;
    virtual bool is_fullscreen() const = 0;
    virtual void set_fullscreen(bool) = 0;

    // Makes this window a child of `parent` (kept above it, closed with it by the window
    // system); nullptr detaches it.
    virtual void set_parent(NativeWindow* parent) = 0;

    // Releases the native window now. The backend reports WindowEventSink::on_destroyed
    // before this returns; no event follows.
    virtual void destroy() = 0;
};

}
