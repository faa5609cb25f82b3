#include "bridge/image_resource.h"

#include "config/json_value_reading.h"
#include "platform/rgba_size.h"

namespace orvelant {

// Turns page pixel data into an Image. The size must first be one rgba_byte_count accepts, and
// then the buffer must match that count exactly: 2 x 3 needs 24 bytes, so 23 or 25 fail with
// invalid_length.
std::expected<Image, std::string> make_image(std::vector<std::uint8_t> rgba, std::uint32_t width, std::uint32_t height)
{
    auto const bytes = rgba_byte_count(width, height);
    if (!bytes)
        return std::unexpected(bytes.error());
    if (rgba.size() != *bytes) {
        return std::unexpected(json_reading::invalid_length(rgba.size(),
            "4 bytes for each of the " + std::to_string(width) + " x " + std::to_string(height) + " pixels"));
    }
    Image image;
    image.width = width;
    image.height = height;
    image.rgba = std::move(rgba);
    return image;
}

}
