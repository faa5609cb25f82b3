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

// Places a window that asks for it (`options.center` or `options.prevent_overflow`; with
// neither it does nothing) on a monitor's work area, so that its whole frame, `frame`
// around the content, lies inside that area: the content is shrunk to fit, keeping the
// aspect of the size asked for as far as the minimum size lets it, and a minimum size
// larger than the area is shrunk the same way; prevent-overflow also keeps the content
// inside the area less its margin. A centred window has its frame centred on the area,
// never with its top-left corner outside it. The monitor is the one containing the
// configured position when there is one, otherwise the primary (`primary` indexes
// `monitors`); without a monitor nothing changes. A reduced inner size or minimum and
// the frame's position are written back to `options` in logical points. An invalid
// scale factor is a fatal assertion.
void place_window(WindowOptions& options, std::span<MonitorInfo const> monitors, std::optional<std::size_t> primary,
    FrameExtents frame = {});

}
