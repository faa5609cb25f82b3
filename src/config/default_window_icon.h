#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvelant {

inline constexpr std::size_t default_window_icon_side = 32;
inline constexpr std::size_t default_window_icon_bytes = default_window_icon_side * default_window_icon_side * 4;

// The product icon at 32 x 32, RGBA with 8 bits a channel, rows top to bottom. Constant
// data: borrowed, never copied or freed.
extern std::uint8_t const default_window_icon_rgba[default_window_icon_bytes];

// The default window icon as borrowed pixels.
inline std::span<std::uint8_t const> default_window_icon()
{
    return { default_window_icon_rgba, default_window_icon_bytes };
}

}
