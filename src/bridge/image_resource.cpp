#include "bridge/image_resource.h"

#include "config/json_value_reading.h"

namespace orvelant {

std::expected<Image, std::string> make_image(std::vector<std::uint8_t> rgba, std::uint32_t width, std::uint32_t height)
{
    // The pixel count fits in 64 bits; four bytes a pixel might not, so the count is
    // compared before it is multiplied.
    std::uint64_t const pixels = std::uint64_t { width } * height;
    if (pixels > rgba.size() / 4 || pixels * 4 != rgba.size()) {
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
