#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>

// Whether RGBA pixels of a given size can be shown: every image a page hands the shell
// (an image resource, a menu icon) ends up in a native image whose sides, row length and
// byte count are C ints, so a size that passes here can never wrap on the way there.
namespace orvelant {

// The bytes of `width` x `height` RGBA pixels (4 a pixel, rows without padding): both
// sides at least one pixel, and a row as well as the whole image at most INT_MAX bytes.
// Otherwise the error names the size.
std::expected<std::size_t, std::string> rgba_byte_count(std::uint32_t width, std::uint32_t height);

}
