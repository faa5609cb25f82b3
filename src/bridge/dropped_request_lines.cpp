#include "bridge/dropped_request_lines.h"

namespace orvelant {

namespace {

constexpr auto line_interval = std::chrono::seconds(1);

}

std::string dropped_request_line(std::uint64_t untold)
{
    std::string line = "the invoke key of a request did not match; the request was dropped";
    if (untold > 0)
        line += " (and " + std::to_string(untold) + " more since the last line)";
    return line;
}

std::optional<std::string> DroppedRequestLines::drop(WebViewId id, Clock::time_point now)
{
    auto [found, first] = m_web_views.try_emplace(id, State { now, 0 });
    auto& state = found->second;
    if (!first && now - state.last_line < line_interval) {
        ++state.untold;
        return std::nullopt;
    }
    auto line = dropped_request_line(state.untold);
    state = { now, 0 };
    return line;
}

void DroppedRequestLines::forget(WebViewId id)
{
    m_web_views.erase(id);
}

}
