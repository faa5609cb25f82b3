#pragma once

#include <string_view>

namespace orvelant {

inline constexpr int fatal_exit_status = 101;

// Writes `message` as one line to standard error and ends the process at once with
// status 101, without unwinding or cleanup.
[[noreturn]] void fatal_exit(std::string_view message);

}
