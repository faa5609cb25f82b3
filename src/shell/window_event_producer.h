#pragma once

#include "platform/geometry.h"
#include "platform/web_view_client.h"
#include "platform/window_events.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvelant {

// Who hears a window's event.
enum class WindowEventAudience {
    // Listeners of this window, as a window or as a web-view window.
    Window,
    // Any listener registered for the window's label, whatever its kind.
    Label,
    Everyone,
};

// The event a window's close request sends its pages; a page listening for it holds the
// close.
inline constexpr std::string_view close_requested_event = "shell://close-requested";

struct WindowEventMessage {
    std::string name;
    WindowEventAudience audience { WindowEventAudience::Window };
    // JSON text: the event is serialized once, whoever hears it.
    std::string payload;

    bool operator==(WindowEventMessage const&) const = default;
};

// Turns one window's native notifications into the events pages hear: measurements in
// physical pixels (drop positions stay in points), and nothing for a move to where the
// window already was, nor for a scale factor or theme it already had. Main thread.
class WindowEventProducer {
public:
    // The scale factor the window was created with counts as reported; the first theme
    // the window reports is news.
    explicit WindowEventProducer(double initial_scale_factor);

    WindowEventMessage resized(LogicalSize content, double scale_factor);
    std::optional<WindowEventMessage> moved(LogicalPosition frame, double scale_factor);
    WindowEventMessage focus_changed(bool focused);
    std::optional<WindowEventMessage> scale_factor_changed(double scale_factor, LogicalSize content);
    std::optional<WindowEventMessage> theme_changed(Theme);
    WindowEventMessage file_drop(FileDropEvent const&);
    WindowEventMessage close_requested();
    WindowEventMessage destroyed();

private:
    std::optional<PhysicalPosition> m_position;
    double m_scale_factor;
    std::optional<Theme> m_theme;
};

// Ends the process when a window reports a scale factor no conversion may use.
void check_scale_factor(double scale_factor);

}
