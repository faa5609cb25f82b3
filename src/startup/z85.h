#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace orvelant {

// ZeroMQ's Z85 (RFC 32/Z85): 4 bytes become 5 printable characters. The input length
// must be a multiple of 4; nothing otherwise.
std::optional<std::string> z85_encode(std::span<std::byte const> data);

}
