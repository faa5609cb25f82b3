#pragma once

#include "bridge/bridge_host.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace orvelant {

// When to tell of a dropped request on standard error: at most one line a second per web
// view, so that a page sending forged requests as fast as it can cannot flood the log.
// The first drop is told at once; drops within the second after a line are counted, and
// the next line, a second or more later, carries their count. The clock is the caller's.
// Not thread-safe: the bridge uses it on the main thread.
class DroppedRequestLines {
public:
    using Clock = std::chrono::steady_clock;

    // A request of web view `id` was dropped at `now`: the line to write, or nothing when
    // this drop is only counted.
    std::optional<std::string> drop(WebViewId, Clock::time_point now);
    // The web view has gone: its count goes with it.
    void forget(WebViewId);

    // How many web views there is state for (for tests).
    std::size_t size() const { return m_web_views.size(); }

private:
    struct State {
        Clock::time_point last_line;
        std::uint64_t untold { 0 };
    };
    std::map<WebViewId, State> m_web_views;
};

// The line for a dropped request, with the number of drops since the last line that no
// line told of. Neither key's value is in it.
std::string dropped_request_line(std::uint64_t untold);

}
