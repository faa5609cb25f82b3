#pragma once

#include <functional>

namespace orvelant {

// The run loop as the core reaches it from any thread: the one way onto the main thread.
class LoopPoster {
public:
    virtual ~LoopPoster() = default;

    // Any thread. Runs `task` on the main thread on a later turn of the loop, never
    // inline; dropped once the run has ended.
    virtual void post(std::function<void()> task) = 0;
    // Any thread. Whether the caller is on the main thread.
    virtual bool on_main_thread() const = 0;
};

}
