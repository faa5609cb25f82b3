#pragma once

#include "platform/platform.h"

namespace orvelant {

struct AppContext;

// The identifier is the program name: the installed launcher entry is named after it and
// names it as StartupWMClass, and Wayland matches the application id to the entry's file
// name. The product name is what people see.
DesktopIdentity desktop_identity(AppContext const&);

}
