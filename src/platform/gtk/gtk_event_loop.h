#pragma once

#include "platform/event_loop.h"

#include <glib.h>

#include <deque>
#include <mutex>
#include <thread>

namespace orvelant::gtk {

// The GTK main loop (the default GLib main context). Posted tasks wait in a queue of our
// own and are drained by one idle source that exists only while tasks are waiting, so an
// idle loop has no source to wake it.
class GtkEventLoop final : public EventLoop {
public:
    GtkEventLoop();
    ~GtkEventLoop() override;

    void run() override;
    void post(std::function<void()> task) override;
    void quit() override;
    bool is_loop_thread() const override;

    // Runs `hook` once, when run() first starts, ahead of any event or posted task.
    void on_first_run(std::function<void()> hook);

private:
    static gboolean drain(gpointer self);
    static gboolean first_run(gpointer self);
    // Whether tasks are still waiting for another turn.
    bool run_waiting_tasks();

    std::thread::id m_thread;
    GMainLoop* m_loop { nullptr };
    std::function<void()> m_first_run;
    bool m_started { false };

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_tasks;
    guint m_wake_source { 0 };
    bool m_quit { false };
};

}
