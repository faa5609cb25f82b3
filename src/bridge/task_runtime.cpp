#include "bridge/task_runtime.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace orvelant {

struct TaskRuntime::Pool {
    explicit Pool(unsigned threads)
        : pool(threads)
    {
    }

    // Tasks spawned and not yet finished or dropped.
    std::mutex mutex;
    std::condition_variable settled;
    std::size_t outstanding { 0 };

    boost::asio::thread_pool pool;
};

namespace {

// Counts a task as outstanding for as long as the pool holds it: until it has run, or
// until a stopped pool drops it unrun.
class Outstanding {
public:
    Outstanding(std::mutex& mutex, std::condition_variable& settled, std::size_t& count)
        : m_mutex(mutex)
        , m_settled(settled)
        , m_count(count)
    {
        std::lock_guard lock(m_mutex);
        ++m_count;
    }
    ~Outstanding()
    {
        std::lock_guard lock(m_mutex);
        if (--m_count == 0)
            m_settled.notify_all();
    }
    Outstanding(Outstanding const&) = delete;
    Outstanding& operator=(Outstanding const&) = delete;

private:
    std::mutex& m_mutex;
    std::condition_variable& m_settled;
    std::size_t& m_count;
};

}

TaskRuntime::TaskRuntime(unsigned threads)
    : m_pool(std::make_unique<Pool>(threads))
{
}

TaskRuntime::~TaskRuntime()
{
    m_pool->pool.stop();
    m_pool->pool.join();
}

void TaskRuntime::spawn(std::function<void()> task)
{
    auto mark = std::make_shared<Outstanding>(m_pool->mutex, m_pool->settled, m_pool->outstanding);
    // The mark goes with the handler: after the task has run, or when the pool drops it.
    boost::asio::post(m_pool->pool, [task = std::move(task), mark = std::move(mark)]() mutable {
        task();
        task = nullptr;
        mark.reset();
    });
}

bool TaskRuntime::wait_idle()
{
    std::unique_lock lock(m_pool->mutex);
    if (m_pool->outstanding == 0)
        return false;
    m_pool->settled.wait(lock, [&] { return m_pool->outstanding == 0; });
    return true;
}

}
