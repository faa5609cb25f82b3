#pragma once

namespace orvelant {
struct DesktopIdentity;
}

namespace orvelant::gtk {

// Program name and class, application name and default window icon of the process. Takes
// effect for windows created afterwards.
void apply_desktop_identity(DesktopIdentity const&);

}
