#pragma once

#include <functional>
#include <memory>

namespace orvelant {

// The asynchronous runtime of commands: a pool of worker threads. Tasks reach windows only
// by posting to the loop. Destroying the runtime waits for the tasks that have started and
// drops the ones that have not.
class TaskRuntime {
public:
    explicit TaskRuntime(unsigned threads = 2);
    ~TaskRuntime();
    TaskRuntime(TaskRuntime const&) = delete;
    TaskRuntime& operator=(TaskRuntime const&) = delete;

    // Any thread.
    void spawn(std::function<void()> task);

    // Any thread but a worker's. Blocks until no spawned task is queued or running;
    // returns whether there was one to wait for. A loop without a window system uses it
    // to tell "idle" from "waiting for a worker".
    bool wait_idle();

private:
    struct Pool;
    std::unique_ptr<Pool> m_pool;
};

}
