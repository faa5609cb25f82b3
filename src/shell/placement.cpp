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

// The largest size within `available` with the aspect of `size`, as far as `floor` (which
// fits `available`) lets it: it never goes below `floor`. A size that fits is kept.
PhysicalSize fit_keeping_aspect(PhysicalSize size, PhysicalSize available, PhysicalSize floor = {})
{
    if (size.width <= available.width && size.height <= available.height)
        return size;
    std::uint64_t const width = size.width;
    std::uint64_t const height = size.height;
    PhysicalSize fitted { std::min(size.width, available.width), std::min(size.height, available.height) };
    if (width > 0 && height > 0) {
        // Integer cross-multiplication: which side limits, and the other side's share of it.
        if (std::uint64_t(available.width) * height <= std::uint64_t(available.height) * width)
            fitted = { available.width, static_cast<std::uint32_t>(height * available.width / width) };
        else
            fitted = { static_cast<std::uint32_t>(width * available.height / height), available.height };
    }
    return { std::max(fitted.width, floor.width), std::max(fitted.height, floor.height) };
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

void place_window(WindowOptions& options, std::span<MonitorInfo const> monitors, std::optional<std::size_t> primary,
    FrameExtents frame)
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

    // Whatever was asked, the frame around the content fits the work area: its title bar
    // and buttons stay within reach.
    PhysicalSize const for_content {
        saturating_subtract(area.size.width, frame.left + frame.right),
        saturating_subtract(area.size.height, frame.top + frame.bottom),
    };
    PhysicalSize minimum {};
    if (bounds.min_width || bounds.min_height) {
        PhysicalSize const asked = to_physical(LogicalSize { bounds.min_width.value_or(0), bounds.min_height.value_or(0) }, scale);
        minimum = fit_keeping_aspect(asked, for_content);
        if (minimum != asked) {
            LogicalSize const fitted = to_logical(minimum, scale);
            if (bounds.min_width)
                options.constraints.min_width = fitted.width;
            if (bounds.min_height)
                options.constraints.min_height = fitted.height;
        }
    }
    if (PhysicalSize const fitted = fit_keeping_aspect(size, for_content, minimum); fitted != size) {
        size = fitted;
        options.inner_size = to_logical(size, scale);
    }

    if (options.center) {
        PhysicalSize const outer { size.width + frame.left + frame.right, size.height + frame.top + frame.bottom };
        // A frame that cannot fit at all hangs off the bottom and right, never off the top.
        PhysicalPosition const origin {
            std::max(area.position.x, centred_origin(area.position.x, area.size.width, outer.width)),
            std::max(area.position.y, centred_origin(area.position.y, area.size.height, outer.height)),
        };
        options.position = to_logical(origin, scale);
    }
}

}
