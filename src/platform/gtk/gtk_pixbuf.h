#pragma once

#include "platform/gtk/gobject_ptr.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <span>

namespace orvelant::gtk {

// A copy of `width` × `height` RGBA pixels (rows top to bottom, 4 bytes a pixel); nothing
// when the pixels do not fill that size or no pixbuf can hold it (rgba_byte_count).
GObjectPtr<GdkPixbuf> pixbuf_from_rgba(std::span<std::uint8_t const> rgba, std::uint32_t width, std::uint32_t height);

}
