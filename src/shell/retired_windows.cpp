#include "shell/retired_windows.h"

namespace orvelant {

void RetiredWindows::retire(std::unique_ptr<ShellWindow> window)
{
    bool release_posted = !m_windows.empty();
    m_windows.push_back(std::move(window));
    if (!release_posted)
        m_loop.post([this] { release(); });
}

void RetiredWindows::release()
{
    // Releasing one may destroy native children that report back into the list.
    auto retired = std::move(m_windows);
    m_windows.clear();
    retired.clear();
}

}
