#pragma once

#include <cstdint>

namespace orvelant {

// Red, green, blue, alpha; 8 bits each.
struct Colour {
    std::uint8_t red { 0 };
    std::uint8_t green { 0 };
    std::uint8_t blue { 0 };
    std::uint8_t alpha { 255 };
    bool operator==(Colour const&) const = default;
};

}
