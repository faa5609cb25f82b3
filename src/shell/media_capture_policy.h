#pragma once

#include <string_view>

namespace orvelant {

// Camera and microphone go, without a prompt, to the origin the window was opened on
// (the product's own site) and to the shell's local pages. A remote site the user
// navigated to in place is refused: it must not get the camera silently.
bool media_capture_allowed(std::string_view requesting_origin, std::string_view window_start_url);

}
