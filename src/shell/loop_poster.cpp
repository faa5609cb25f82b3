#include "shell/loop_poster.h"

#include "platform/event_loop.h"
#include "platform/main_thread.h"
#include "shell/handler_guard.h"


namespace orvelant {

RunLoopPoster::RunLoopPoster(EventLoop& loop, HandlerFailureSink& failure)
    : m_loop(&loop)
    , m_failure(failure)
{
}

void RunLoopPoster::post(std::function<void()> task)
{
    std::lock_guard lock(m_mutex);
    if (!m_loop)
        return;
    // The task may run after end() on a turn already under way, or after the poster has
    // gone: it looks again then.
    m_loop->post([self = weak_from_this(), task = std::move(task)] {
        auto poster = self.lock();
        if (poster && !poster->ended())
            guard_handler(poster->m_failure, task);
    });
}

bool RunLoopPoster::on_main_thread() const
{
    return on_process_main_thread();
}

void RunLoopPoster::end()
{
    std::lock_guard lock(m_mutex);
    m_loop = nullptr;
}

bool RunLoopPoster::ended() const
{
    std::lock_guard lock(m_mutex);
    return !m_loop;
}

}
