#pragma once

#include "assets/asset_store.h"
#include "startup/build_context.h"
#include "startup/run_event.h"

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvelant {

class Platform;

// The backend, or why it cannot be had (no display, for instance).
using PlatformFactory = std::function<std::expected<std::unique_ptr<Platform>, std::string>()>;

// Everything start-up needs that tests may replace: the compiled-in text values, the
// asset table, the backend and the application callback.
struct StartupInputs {
    ContextSource source;
    AssetTable assets;
    PlatformFactory make_platform;
    RunCallback callback;
    // The process's command-line arguments, kept in the shell's environment record;
    // nothing acts on them.
    std::vector<std::string> arguments;
    // Stack of the context-creation thread; tests shrink it to make creation fail.
    std::size_t context_stack_size { 8 * 1024 * 1024 };
};

// From process entry to the end of the run loop. Returns the exit status of a normal
// end (0); fatal start-up failures end the process here with status 101.
int run_app(StartupInputs);

}
