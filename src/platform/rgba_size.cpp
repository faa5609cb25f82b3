#include "platform/rgba_size.h"

#include <climits>

namespace orvelant {

std::expected<std::size_t, std::string> rgba_byte_count(std::uint32_t width, std::uint32_t height)
{
    auto size = [&] { return std::to_string(width) + " x " + std::to_string(height) + " pixels"; };
    if (width == 0 || height == 0)
        return std::unexpected("an image of " + size() + " is empty");
    // Both factors are below 2^32, so the products are exact in 64 bits.
    std::uint64_t const row = std::uint64_t { width } * 4;
    if (row > INT_MAX || row * height > INT_MAX)
        return std::unexpected("an image of " + size() + " is larger than " + std::to_string(INT_MAX) + " bytes");
    return static_cast<std::size_t>(row * height);
}

}
