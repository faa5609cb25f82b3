#pragma once

#include <optional>
#include <string>

namespace orvelant {

// Why the window system could not be reached, naming the display that was tried: the
// values of WAYLAND_DISPLAY and DISPLAY, each when set and not empty.
std::string unopened_display_message(std::optional<std::string> const& wayland_display, std::optional<std::string> const& x11_display);

}
