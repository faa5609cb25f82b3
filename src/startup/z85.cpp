#include "startup/z85.h"

#include <cstdint>

namespace orvelant {

namespace {

constexpr char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

}

std::optional<std::string> z85_encode(std::span<std::byte const> data)
{
    if (data.size() % 4 != 0)
        return std::nullopt;
    std::string text;
    text.reserve(data.size() / 4 * 5);
    for (std::size_t i = 0; i < data.size(); i += 4) {
        std::uint32_t value = 0;
        for (std::size_t j = 0; j < 4; ++j)
            value = value * 256 + static_cast<std::uint8_t>(data[i + j]);
        char chunk[5];
        for (int j = 4; j >= 0; --j) {
            chunk[j] = alphabet[value % 85];
            value /= 85;
        }
        text.append(chunk, 5);
    }
    return text;
}

}
