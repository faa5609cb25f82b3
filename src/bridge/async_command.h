#pragma once

#include "bridge/plugin_registry.h"
#include "shell/loop_poster.h"

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orvelant {

// A command's work on the main thread, given the call: its reply, or nothing to drop the
// call unanswered (the page that made it has gone).
using MainThreadWork = std::function<std::optional<BridgeReply>(CommandCall const&)>;

// Reads a call's arguments into its work, or fails with the argument error.
using AsyncArguments = std::function<std::expected<MainThreadWork, std::string>(CommandCall const&)>;

class TaskRuntime;

// Where the commands that do not answer at once run; each answers from where its work
// was done, once.
class AsyncCommands {
public:
    AsyncCommands(TaskRuntime&, std::shared_ptr<LoopPoster>);

    // A command that waits for the main thread: its arguments are read when it is called,
    // its work runs on the main thread on a later turn of the loop and the reply, an
    // argument error's too, is sent there. Nothing of a window is held across the turns,
    // so a window destroyed meanwhile is simply not found. Once the run has ended the
    // work is dropped unanswered.
    CommandHandler on_main_thread(AsyncArguments) const;

    // A command that needs nothing of the main thread, run whole on a worker of the
    // runtime so that a large payload keeps the loop free. While the runtime is ending,
    // a command not yet started is dropped unanswered.
    CommandHandler on_worker(CommandHandler) const;

private:
    TaskRuntime& m_runtime;
    std::shared_ptr<LoopPoster> m_loop;
};

}
