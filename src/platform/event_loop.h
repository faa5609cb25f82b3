#pragma once

#include <functional>

namespace orvelant {

// The native run loop of a backend. One per process, created and run on the main thread.
class EventLoop {
public:
    virtual ~EventLoop() = default;

    // Runs until quit() is called from a handler; returns when the current handler has
    // finished. Blocks in the native loop; an idle loop uses no processor time.
    virtual void run() = 0;

    // Any thread. Queues `task` to run on the loop thread on a later turn, in order of
    // posting; never runs it inline, never blocks. Tasks posted after quit() are dropped
    // at once; tasks still queued at quit() are dropped when run() returns.
    virtual void post(std::function<void()> task) = 0;

    // Loop thread only. Makes run() return once the current handler is done.
    virtual void quit() = 0;

    // Any thread. Whether the caller is the thread that created the loop.
    virtual bool is_loop_thread() const = 0;
};

}
