#include "platform/display_name.h"

namespace orvelant {

std::string unopened_display_message(std::optional<std::string> const& wayland_display, std::optional<std::string> const& x11_display)
{
    if (!wayland_display && !x11_display)
        return "cannot open the display: neither WAYLAND_DISPLAY nor DISPLAY is set";
    std::string tried;
    if (wayland_display)
        tried = "WAYLAND_DISPLAY=" + *wayland_display;
    if (x11_display)
        tried += (tried.empty() ? "" : ", ") + ("DISPLAY=" + *x11_display);
    return "cannot open the display (" + tried + ")";
}

}
