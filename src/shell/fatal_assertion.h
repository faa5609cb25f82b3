#pragma once

#include <string_view>

namespace orvelant {

// Ends the process for a broken invariant: writes "assertion failed: " and the
// condition to standard error and exits with status 101 at once, without running
// destructors or exit handlers (other threads may still be using them).
[[noreturn]] void fatal_assertion(std::string_view condition);

}
