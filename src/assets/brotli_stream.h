#pragma once

#include <optional>
#include <span>
#include <string>

namespace orvelant {

// Decodes one complete Brotli stream. A decoder error or a stream that ends early
// gives nothing; a stream of an empty file gives an empty string.
std::optional<std::string> decompress_brotli(std::span<unsigned char const> stream);

}
