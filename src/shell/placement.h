#pragma once

#include "platform/geometry.h"

#include <cstddef>
#include <optional>
#include <span>

namespace orvelant {

struct WindowOptions;

// The first monitor whose rectangle contains `position` converted to physical pixels
// at that monitor's scale factor. An invalid scale factor is a fatal assertion.
std::optional<std::size_t> monitor_containing(std::span<MonitorInfo const> monitors, LogicalPosition position);

// Centres the window on a monitor's work area and keeps it inside that area, as
// `options.center` and `options.prevent_overflow` ask; with neither it does nothing.
// The monitor is the one containing the configured position when there is one,
// otherwise the primary (`primary` indexes `monitors`); without a monitor nothing
// changes. A reduced inner size and the centred position are written back to
// `options` in logical points. An invalid scale factor is a fatal assertion.
void place_window(WindowOptions& options, std::span<MonitorInfo const> monitors, std::optional<std::size_t> primary);

}
