#pragma once

#include <chrono>
#include <deque>

namespace orvelant {

// Tells a web process that dies again and again from one that died once: reloading the
// first would go on for ever.
class CrashLoop {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int crashes = 3;
    static constexpr std::chrono::seconds window { 30 };

    // Records a crash at `now`; true when it is the `crashes`-th within `window`.
    bool crashed(Clock::time_point now);

private:
    std::deque<Clock::time_point> m_recent;
};

}
