#pragma once

#include "bridge/resource_table.h"

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace orvelant {

// An image a page made: 8-bit RGBA pixels, rows top to bottom.
struct Image final : Resource {
    std::uint32_t width { 0 };
    std::uint32_t height { 0 };
    std::vector<std::uint8_t> rgba;
};

// An image of `width` x `height` from `rgba`, which must hold four bytes for each pixel;
// otherwise the error says how many were expected. A size no native image can hold
// (rgba_byte_count) is refused whatever the bytes.
std::expected<Image, std::string> make_image(std::vector<std::uint8_t> rgba, std::uint32_t width, std::uint32_t height);

}
