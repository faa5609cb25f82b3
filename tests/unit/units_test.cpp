#include "platform/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace orvelant {

TEST(Units, ScaleFactorMustBePositiveNormalAndFinite)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double scale_factor;
        bool valid;
    };
    Case const cases[] {
        { 1.0, true },
        { 2.0, true },
        { 1.25, true },
        { 1e-300, true },
        { 0.0, false },
        { -0.0, false },
        { -1.0, false },
        { std::numeric_limits<double>::denorm_min(), false },
        { std::nan(""), false },
        { infinity, false },
        { -infinity, false },
    };
    for (auto const& c : cases)
        EXPECT_EQ(validate_scale_factor(c.scale_factor), c.valid) << c.scale_factor;
}

TEST(Units, RoundingIsHalfAwayFromZeroAndSaturates)
{
    constexpr auto u32_max = std::numeric_limits<std::uint32_t>::max();
    constexpr auto i32_max = std::numeric_limits<std::int32_t>::max();
    constexpr auto i32_min = std::numeric_limits<std::int32_t>::min();
    struct Case {
        double value;
        std::uint32_t as_u32;
        std::int32_t as_i32;
    };
    Case const cases[] {
        { 0.5, 1, 1 },
        { 1.5, 2, 2 },
        { 2.4999, 2, 2 },
        { -0.4, 0, 0 },
        { -0.5, 0, -1 },
        { -1.5, 0, -2 },
        { 4294967295.4, u32_max, i32_max },
        { 5e9, u32_max, i32_max },
        { -3e9, 0, i32_min },
        { 2147483647.5, 2147483648u, i32_max },
        { std::nan(""), 0, 0 },
        { std::numeric_limits<double>::infinity(), u32_max, i32_max },
        { -std::numeric_limits<double>::infinity(), 0, i32_min },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(round_to_u32(c.value), c.as_u32) << c.value;
        EXPECT_EQ(round_to_i32(c.value), c.as_i32) << c.value;
    }
}

TEST(Units, ConvertsBetweenLogicalAndPhysical)
{
    EXPECT_EQ(to_physical(LogicalSize { 1001, 600 }, 1.5), (PhysicalSize { 1502, 900 }));
    EXPECT_EQ(to_physical(LogicalSize { -5, 10 }, 2), (PhysicalSize { 0, 20 }));
    EXPECT_EQ(to_physical(LogicalPosition { -10.5, 3.3 }, 1), (PhysicalPosition { -11, 3 }));
    EXPECT_EQ(to_physical(LogicalPosition { 100.25, -0.25 }, 2), (PhysicalPosition { 201, -1 }));
    EXPECT_EQ(to_logical(PhysicalSize { 2560, 1601 }, 2), (LogicalSize { 1280, 800.5 }));
    EXPECT_EQ(to_logical(PhysicalPosition { -300, 150 }, 1.5), (LogicalPosition { -200, 100 }));
}

}
