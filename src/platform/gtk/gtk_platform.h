#pragma once

#include "platform/platform.h"

#include <expected>
#include <memory>
#include <string>

namespace orvelant {

// The GTK 3 + WebKitGTK backend. Initialises GTK on the calling thread, which becomes the
// loop thread. Fails, naming the display, when no display can be opened.
std::expected<std::unique_ptr<Platform>, std::string> make_gtk_platform();

}
