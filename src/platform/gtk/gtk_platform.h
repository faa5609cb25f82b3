#pragma once

#include "platform/platform.h"

#include <memory>

namespace orvelant {

// The GTK 3 + WebKitGTK backend. Initialises GTK on the calling thread, which becomes the
// loop thread; nothing when no display can be opened.
std::unique_ptr<Platform> make_gtk_platform();

}
