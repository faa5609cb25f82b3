#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>

namespace orvelant {

// Fills `buffer` from the operating system's random source. Safe from any thread.
// Fails with the system's description when the source cannot be read.
std::expected<void, std::string> fill_os_random(std::span<std::byte> buffer);

}
