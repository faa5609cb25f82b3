#pragma once

#include <string_view>

namespace orvelant {

inline constexpr int fatal_exit_status = 101;

// Writes `message` as one line to standard error and ends the process at once with
// status 101, without unwinding or cleanup: other threads may still be using what
// destructors and exit handlers would free.
[[noreturn]] void fatal_exit(std::string_view message);

// Ends the process for a broken invariant, as fatal_exit does, with the line
// "assertion failed: " followed by the condition.
[[noreturn]] void fatal_assertion(std::string_view condition);

}
