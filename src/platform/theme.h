#pragma once

#include <cstdint>

namespace orvelant {

// A window's appearance: the one a definition asks for, and the one a window shows.
enum class Theme : std::uint8_t {
    Light,
    Dark,
};

}
