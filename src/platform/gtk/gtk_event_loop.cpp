#include "platform/gtk/gtk_event_loop.h"

namespace orvelant::gtk {

GtkEventLoop::GtkEventLoop()
    : m_thread(std::this_thread::get_id())
    , m_loop(g_main_loop_new(nullptr, FALSE))
{
}

GtkEventLoop::~GtkEventLoop()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_wake_source)
            g_source_remove(m_wake_source);
        m_wake_source = 0;
    }
    g_main_loop_unref(m_loop);
}

void GtkEventLoop::run()
{
    if (!m_started) {
        m_started = true;
        if (m_first_run)
            g_idle_add_full(G_PRIORITY_HIGH, &GtkEventLoop::first_run, this, nullptr);
    }
    g_main_loop_run(m_loop);
    // What quit() left queued will never run. Released here, on the loop thread and
    // outside every handler, so that a thread awaiting one of them learns it now.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        if (m_quit)
            dropped.swap(m_tasks);
    }
}

void GtkEventLoop::on_first_run(std::function<void()> hook)
{
    m_first_run = std::move(hook);
}

gboolean GtkEventLoop::first_run(gpointer self)
{
    auto hook = std::move(static_cast<GtkEventLoop*>(self)->m_first_run);
    hook();
    return G_SOURCE_REMOVE;
}

void GtkEventLoop::post(std::function<void()> task)
{
    std::lock_guard lock(m_mutex);
    if (m_quit)
        return;
    m_tasks.push_back(std::move(task));
    // One wake-up for any number of waiting tasks; g_idle_add is safe from any thread.
    if (!m_wake_source)
        m_wake_source = g_idle_add(&GtkEventLoop::drain, this);
}

void GtkEventLoop::quit()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    g_main_loop_quit(m_loop);
}

bool GtkEventLoop::is_loop_thread() const
{
    return std::this_thread::get_id() == m_thread;
}

gboolean GtkEventLoop::drain(gpointer self)
{
    return static_cast<GtkEventLoop*>(self)->run_waiting_tasks() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

bool GtkEventLoop::run_waiting_tasks()
{
    // Only the tasks already waiting run in this turn; what they post runs on a later
    // turn, after the window system's own events.
    std::size_t batch = 0;
    {
        std::lock_guard lock(m_mutex);
        batch = m_tasks.size();
    }
    for (; batch > 0; --batch) {
        std::function<void()> task;
        {
            std::lock_guard lock(m_mutex);
            // A task that quit the loop ends the turn: what is still queued never runs.
            if (m_quit)
                break;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
    std::lock_guard lock(m_mutex);
    if (m_tasks.empty() || m_quit) {
        m_wake_source = 0;
        return false;
    }
    return true;
}

}
