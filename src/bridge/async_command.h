#pragma once

#include "bridge/plugin_registry.h"
#include "bridge/window_access.h"

#include <nlohmann/json.hpp>

#include <expected>
#include <functional>
#include <string>

namespace orvelant {

class Bridge;

using WindowResult = std::expected<nlohmann::ordered_json, std::string>;

// A command's work on the main thread, with the windows as they are on that turn and the
// calling web view.
using WindowWork = std::function<WindowResult(WindowAccess&, WebViewId caller)>;

// Reads a command's arguments into its work, or fails with the argument error.
using WindowArguments = std::function<std::expected<WindowWork, std::string>(CommandCall const&)>;

// A command that runs as a task on the bridge's runtime: its arguments are read on a
// worker, its work runs on the main thread on a later turn of the loop, and the answer
// leaves from a worker again. Nothing of a window is held across the turns, so a window
// destroyed meanwhile is simply not found. While the loop is ending the work is dropped
// unanswered.
CommandHandler window_task(Bridge&, WindowArguments);

}
