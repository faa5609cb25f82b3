#pragma once

#include <optional>
#include <span>
#include <string>

namespace orvelant {

// What the process prints and exits on instead of starting, when its arguments ask for
// help or the version; nothing for every other argument list, which the shell ignores.
// The first of --help and --version wins, as GNU tools do; `--` ends the options.
// Decided before any toolkit work, so it answers without a display.
std::optional<std::string> command_line_answer(std::span<std::string const> arguments);

}
