#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Helpers the real-engine test binaries share.
namespace orvelant::test_support {

std::string read_file(std::filesystem::path const&);

// The standard output of a shell command.
std::string run_command(std::string const& command);

// Processes started by this one whose name begins with `name` (the kernel keeps 15
// bytes of a process name).
std::vector<pid_t> child_processes(std::string const& name);

// Runs the GLib main loop until `done` holds or `timeout` has passed; returns `done()`.
bool run_until(std::function<bool()> const& done, std::chrono::seconds timeout = std::chrono::seconds(30));

}
