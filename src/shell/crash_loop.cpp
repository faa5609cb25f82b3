#include "shell/crash_loop.h"

namespace orvelant {

bool CrashLoop::crashed(Clock::time_point now)
{
    while (!m_recent.empty() && now - m_recent.front() >= window)
        m_recent.pop_front();
    m_recent.push_back(now);
    return m_recent.size() >= static_cast<std::size_t>(crashes);
}

}
