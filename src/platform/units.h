#pragma once

#include "platform/geometry.h"

#include <cstdint>

// Conversions between logical points and physical pixels. Physical values are whole
// pixels: a scaled value is rounded half away from zero and saturated to the range of
// its integer type (sizes unsigned 32-bit, positions signed 32-bit); NaN becomes 0.
// The scale factor is taken as valid; callers check it with validate_scale_factor.
namespace orvelant {

// Positive, normal and finite: the only scale factors a conversion may use.
bool validate_scale_factor(double scale_factor);

std::uint32_t round_to_u32(double value);
std::int32_t round_to_i32(double value);

PhysicalSize to_physical(LogicalSize size, double scale_factor);
PhysicalPosition to_physical(LogicalPosition position, double scale_factor);
LogicalSize to_logical(PhysicalSize size, double scale_factor);
LogicalPosition to_logical(PhysicalPosition position, double scale_factor);

}
