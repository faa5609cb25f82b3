#include "shell/monitor_lookup.h"

#include <algorithm>
#include <cstdint>

namespace orvelant {

namespace {

// The length two spans [a, a + a_length) and [b, b + b_length) have in common.
std::int64_t overlap(std::int64_t a, std::int64_t a_length, std::int64_t b, std::int64_t b_length)
{
    return std::max<std::int64_t>(0, std::min(a + a_length, b + b_length) - std::max(a, b));
}

}

bool rect_contains(PhysicalRect const& rect, double x, double y)
{
    double const left = rect.position.x;
    double const top = rect.position.y;
    return x >= left && x < left + rect.size.width && y >= top && y < top + rect.size.height;
}

std::optional<std::size_t> monitor_at(std::span<MonitorInfo const> monitors, double x, double y)
{
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        if (rect_contains(monitors[index].rect, x, y))
            return index;
    }
    return std::nullopt;
}

std::optional<std::size_t> monitor_of(std::span<MonitorInfo const> monitors, PhysicalRect frame)
{
    std::optional<std::size_t> best;
    std::int64_t best_area = 0;
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        auto const& rect = monitors[index].rect;
        std::int64_t area = overlap(rect.position.x, rect.size.width, frame.position.x, frame.size.width)
            * overlap(rect.position.y, rect.size.height, frame.position.y, frame.size.height);
        if (area > best_area) {
            best = index;
            best_area = area;
        }
    }
    return best;
}

}
