#pragma once

namespace orvelant {

struct WindowOptions;

// The system offers window tabs only to a decorated, opaque window that names a
// tabbing identifier; any other window would get a tab bar it cannot use.
bool automatic_tabbing_enabled(WindowOptions const& options);

}
