#pragma once

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <limits>

namespace orvelant::gtk {

// One pending timeout on the main loop, removed with its owner so that it never calls
// into an object that has gone.
class TimeoutSource {
public:
    TimeoutSource() = default;
    TimeoutSource(TimeoutSource const&) = delete;
    TimeoutSource& operator=(TimeoutSource const&) = delete;
    ~TimeoutSource() { cancel(); }

    // Replaces a pending timeout. `callback` runs once and must call ran_out() and return
    // G_SOURCE_REMOVE.
    void start(std::chrono::milliseconds delay, GSourceFunc callback, gpointer data)
    {
        cancel();
        auto ms = std::clamp<std::chrono::milliseconds::rep>(delay.count(), 0, std::numeric_limits<guint>::max());
        m_id = g_timeout_add(static_cast<guint>(ms), callback, data);
    }
    void cancel()
    {
        if (m_id)
            g_source_remove(m_id);
        m_id = 0;
    }
    void ran_out() { m_id = 0; }

private:
    guint m_id { 0 };
};

}
