#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace orvelant {

class EventLoop;
class HandlerFailureSink;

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

// The poster of one run. Whatever may still post when the run is over (a reply from a
// worker, a channel a menu the backend still shows holds) shares it: once ended it drops
// what it is given without touching the loop, which may be gone by then.
class RunLoopPoster final : public LoopPoster, public std::enable_shared_from_this<RunLoopPoster> {
public:
    // Held by shared_ptr only. A task that throws fails the run through `failure`. The
    // loop and `failure` must stay until end().
    RunLoopPoster(EventLoop&, HandlerFailureSink& failure);

    void post(std::function<void()> task) override;
    // The process's main thread, which the run has checked is the loop's.
    bool on_main_thread() const override;

    // Main thread. The run has ended, or is ending: tasks still queued and those posted
    // from now on are dropped. Waits for a post under way on another thread.
    void end();

private:
    bool ended() const;

    mutable std::mutex m_mutex;
    EventLoop* m_loop;
    HandlerFailureSink& m_failure;
};

}
