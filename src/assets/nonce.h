#pragma once

#include <cstdint>

namespace orvelant {

// A fresh nonce: 8 bytes of the operating system's random source read as a number
// in native byte order. A page must not be served with a guessable nonce, so when
// the source cannot be read the process ends ("failed to get random bytes", 101).
std::uint64_t draw_nonce();

}
