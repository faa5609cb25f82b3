#include "shell/placement.h"

#include "platform/fatal.h"
#include "platform/units.h"
#include "platform/window_options.h"
#include "shell/monitor_lookup.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace orvelant {

namespace {

double checked_scale_factor(MonitorInfo const& monitor)
{
    if (!validate_scale_factor(monitor.scale_factor))
        fatal_assertion("validate_scale_factor(scale_factor)");
    return monitor.scale_factor;
}

std::optional<std::size_t> placement_monitor(
    WindowOptions const& options, std::span<MonitorInfo const> monitors, std::optional<std::size_t> primary)
{
    if (options.position)
        return monitor_containing(monitors, *options.position);
    if (primary && *primary < monitors.size())
        return primary;
    return std::nullopt;
}

// A bound that is absent leaves the value alone; when the bounds contradict each
// other the minimum wins, so a window is never smaller than it promised to be.
double clamp_to_bounds(double value, std::optional<double> min, std::optional<double> max)
{
    if (max)
        value = std::min(value, *max);
    if (min)
        value = std::max(value, *min);
    return value;
}

std::uint32_t saturating_subtract(std::uint32_t a, std::uint32_t b)
{
    return a > b ? a - b : 0;
}

std::int32_t centred_origin(std::int32_t area_origin, std::uint32_t area_length, std::uint32_t window_length)
{
    // Wide enough to hold the sum without overflow; the division truncates toward
    // zero, which only matters for a window larger than the area.
    std::int64_t const origin
        = area_origin + (static_cast<std::int64_t>(area_length) - static_cast<std::int64_t>(window_length)) / 2;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        origin, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}

std::optional<std::size_t> monitor_containing(std::span<MonitorInfo const> monitors, LogicalPosition position)
{
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        auto const& monitor = monitors[index];
        auto point = to_physical(position, checked_scale_factor(monitor));
        if (rect_contains(monitor.rect, point.x, point.y))
            return index;
    }
    return std::nullopt;
}

void place_window(WindowOptions& options, std::span<MonitorInfo const> monitors, std::optional<std::size_t> primary)
{
    if (!options.center && !options.prevent_overflow.enabled())
        return;
    auto const index = placement_monitor(options, monitors, primary);
    if (!index)
        return;
    auto const& monitor = monitors[*index];
    double const scale = checked_scale_factor(monitor);

    auto const& bounds = options.constraints;
    LogicalSize const desired {
        clamp_to_bounds(options.inner_size.width, bounds.min_width, bounds.max_width),
        clamp_to_bounds(options.inner_size.height, bounds.min_height, bounds.max_height),
    };
    PhysicalSize size = to_physical(desired, scale);
    PhysicalRect const& area = monitor.work_area;

    if (options.prevent_overflow.enabled()) {
        PhysicalSize margin {};
        if (options.prevent_overflow.mode == PreventOverflowOption::Mode::OnWithMargin)
            margin = options.prevent_overflow.margin;
        PhysicalSize const available {
            saturating_subtract(area.size.width, margin.width),
            saturating_subtract(area.size.height, margin.height),
        };
        if (size.width > available.width || size.height > available.height) {
            size.width = std::min(size.width, available.width);
            size.height = std::min(size.height, available.height);
            options.inner_size = to_logical(size, scale);
        }
    }

    if (options.center) {
        PhysicalPosition const origin {
            centred_origin(area.position.x, area.size.width, size.width),
            centred_origin(area.position.y, area.size.height, size.height),
        };
        options.position = to_logical(origin, scale);
    }
}

}
