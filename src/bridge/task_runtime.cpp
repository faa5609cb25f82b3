#include "bridge/task_runtime.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

namespace orvelant {

struct TaskRuntime::Pool {
    explicit Pool(unsigned threads)
        : pool(threads)
    {
    }
    boost::asio::thread_pool pool;
};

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
    boost::asio::post(m_pool->pool, std::move(task));
}

}
