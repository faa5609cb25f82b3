#pragma once

#include "platform/geometry.h"

#include <cstddef>
#include <optional>
#include <span>

namespace orvelant {

// Whether the point lies in the rectangle: left and top edges inside, right and bottom
// edges outside, so that side-by-side monitors never share a point.
bool rect_contains(PhysicalRect const&, double x, double y);

// The first monitor whose rectangle holds the point (physical screen coordinates).
std::optional<std::size_t> monitor_at(std::span<MonitorInfo const> monitors, double x, double y);

// The monitor a window is on: the one sharing the largest area with the window's frame,
// the first of equals; nothing when the frame is on none.
std::optional<std::size_t> monitor_of(std::span<MonitorInfo const> monitors, PhysicalRect frame);

}
