#pragma once

#include "platform/geometry.h"
#include "platform/native_web_view.h"
#include "platform/native_window.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvelant {

// A web view as the bridge names it: by its window, which holds exactly one. A name, not
// a pointer, so that an answer arriving after the window has gone finds nothing.
using WebViewId = WindowId;

// One window as commands list it.
struct WindowListing {
    WindowId id { 0 };
    std::string label;
    // The label of the web view it holds; nothing while it holds none.
    std::optional<std::string> web_view_label;
};

// What commands may see and do of the application's windows, web views and displays.
// Main thread only. A pointer it hands out is good until the current main-thread task
// returns: a window may be destroyed on any later turn, so work that spans turns keeps
// ids and labels and asks again.
class WindowAccess {
public:
    virtual ~WindowAccess() = default;

    // Every live window, in the order they were created.
    virtual std::vector<WindowListing> windows() const = 0;
    virtual std::optional<WindowId> window_labelled(std::string_view label) const = 0;
    virtual std::optional<WebViewId> web_view_labelled(std::string_view label) const = 0;
    // Nothing once the window (or web view) is gone.
    virtual NativeWindow* window(WindowId) const = 0;
    virtual NativeWebView* web_view(WebViewId) const = 0;
    virtual std::optional<std::string> window_label(WindowId) const = 0;
    virtual std::optional<std::string> web_view_label(WebViewId) const = 0;

    virtual std::vector<MonitorInfo> monitors() const = 0;
    // An index into monitors().
    virtual std::optional<std::size_t> primary_monitor() const = 0;
    virtual std::optional<PhysicalPoint> cursor_position() const = 0;
};

}
