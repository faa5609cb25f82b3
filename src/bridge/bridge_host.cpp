#include "bridge/bridge_host.h"

namespace orvelant {

void HostLink::post(std::function<void(BridgeHost&)> task)
{
    std::lock_guard lock(m_mutex);
    if (!m_host)
        return;
    // The posted task looks the host up again: by the time it runs, it may be gone.
    auto* host = m_host;
    host->post([self = shared_from_this(), task = std::move(task)] {
        std::unique_lock guard(self->m_mutex);
        auto* current = self->m_host;
        guard.unlock();
        if (current)
            task(*current);
    });
}

void HostLink::run_on_main_thread(std::function<void(BridgeHost&)> task)
{
    std::unique_lock lock(m_mutex);
    if (!m_host)
        return;
    if (m_host->on_main_thread()) {
        auto* host = m_host;
        lock.unlock();
        task(*host);
        return;
    }
    lock.unlock();
    post(std::move(task));
}

void HostLink::sever()
{
    std::lock_guard lock(m_mutex);
    m_host = nullptr;
}

}
