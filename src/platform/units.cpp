#include "platform/units.h"

#include <cmath>
#include <limits>

namespace orvelant {

namespace {

template<typename Int>
Int round_saturating(double value)
{
    if (std::isnan(value))
        return 0;
    // std::round rounds halves away from zero, as the conversions require.
    double const rounded = std::round(value);
    if (rounded <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(rounded);
}

}

bool validate_scale_factor(double scale_factor)
{
    return std::isnormal(scale_factor) && scale_factor > 0;
}

std::uint32_t round_to_u32(double value)
{
    return round_saturating<std::uint32_t>(value);
}

std::int32_t round_to_i32(double value)
{
    return round_saturating<std::int32_t>(value);
}

PhysicalSize to_physical(LogicalSize size, double scale_factor)
{
    return { round_to_u32(size.width * scale_factor), round_to_u32(size.height * scale_factor) };
}

PhysicalPosition to_physical(LogicalPosition position, double scale_factor)
{
    return { round_to_i32(position.x * scale_factor), round_to_i32(position.y * scale_factor) };
}

LogicalSize to_logical(PhysicalSize size, double scale_factor)
{
    return { size.width / scale_factor, size.height / scale_factor };
}

LogicalPosition to_logical(PhysicalPosition position, double scale_factor)
{
    return { position.x / scale_factor, position.y / scale_factor };
}

}
