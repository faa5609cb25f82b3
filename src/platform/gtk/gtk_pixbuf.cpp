#include "platform/gtk/gtk_pixbuf.h"

#include "platform/rgba_size.h"

#include <cstring>

namespace orvelant::gtk {

GObjectPtr<GdkPixbuf> pixbuf_from_rgba(std::span<std::uint8_t const> rgba, std::uint32_t width, std::uint32_t height)
{
    // The size passes as ints: checked first, or a side of 2^31 would arrive negative.
    auto const bytes = rgba_byte_count(width, height);
    if (!bytes || rgba.size() < *bytes)
        return {};
    auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(
        gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(width), static_cast<int>(height)));
    if (!pixbuf)
        return {};
    // GdkPixbuf pads its rows, so copy row by row.
    std::size_t const row = std::size_t { width } * 4;
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf.get());
    int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(pixels + std::size_t(y) * stride, rgba.data() + y * row, row);
    return pixbuf;
}

}
