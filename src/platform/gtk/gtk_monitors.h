#pragma once

#include "platform/geometry.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace orvelant::gtk {

// The default display's monitors, in GDK's order, in physical pixels.
std::vector<MonitorInfo> list_monitors();
// The monitor the display marks as primary; the first one when none is marked.
std::optional<std::size_t> primary_monitor_index();
// The default seat's pointer on the screen, at the scale of the monitor it is on.
std::optional<PhysicalPoint> pointer_position();

}
