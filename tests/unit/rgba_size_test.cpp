#include "platform/rgba_size.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace orvelant {
namespace {

TEST(RgbaSize, OnlySizesANativeImageCanHoldHaveAByteCount)
{
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        std::optional<std::size_t> bytes;
        char const* error;
    };
    Case const cases[] = {
        { 1, 1, 4, "" },
        { 3, 2, 24, "" },
        // 4 x 2^31 x 2^31 is 2^64: a product taken in 64 bits wraps to 0.
        { 1u << 31, 1u << 31, std::nullopt, "an image of 2147483648 x 2147483648 pixels is larger than 2147483647 bytes" },
        { UINT32_MAX, UINT32_MAX, std::nullopt, "an image of 4294967295 x 4294967295 pixels is larger than 2147483647 bytes" },
        // A row of 2^31 bytes is past an int although the image is one row high.
        { 1u << 29, 1, std::nullopt, "an image of 536870912 x 1 pixels is larger than 2147483647 bytes" },
        // The widest row that fits, and the most rows of 64 KiB that do.
        { (INT_MAX - 3) / 4, 1, std::size_t { INT_MAX } - 3, "" },
        { 16384, 32767, std::size_t { 16384 } * 4 * 32767, "" },
        { 16384, 32768, std::nullopt, "an image of 16384 x 32768 pixels is larger than 2147483647 bytes" },
        { 0, 7, std::nullopt, "an image of 0 x 7 pixels is empty" },
        { 7, 0, std::nullopt, "an image of 7 x 0 pixels is empty" },
    };
    for (auto const& [width, height, bytes, error] : cases) {
        auto count = rgba_byte_count(width, height);
        if (bytes) {
            ASSERT_TRUE(count) << width << " x " << height << ": " << count.error();
            EXPECT_EQ(*count, *bytes) << width << " x " << height;
        } else {
            ASSERT_FALSE(count) << width << " x " << height;
            EXPECT_EQ(count.error(), error);
        }
    }
}

}
}
