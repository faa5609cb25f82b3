#include "bridge/dropped_request_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvelant {
namespace {

using namespace std::chrono_literals;

TEST(DroppedRequestLines, OneLineASecondPerWebViewCarryingTheCountOfTheUntold)
{
    struct Case {
        // Forgets the web view instead of dropping a request.
        bool forget;
        WebViewId web_view;
        std::chrono::milliseconds at;
        // The untold count the drop's line carries; nothing when it is only counted.
        std::optional<std::uint64_t> line;
    };
    std::vector<Case> const cases {
        { false, 1, 0ms, 0 }, // the first drop is told at once
        { false, 1, 1ms, std::nullopt }, // within the second: counted
        { false, 1, 999ms, std::nullopt },
        { false, 2, 999ms, 0 }, // another web view has its own second
        { false, 1, 1000ms, 2 }, // a second later: the line carries the two untold
        { false, 2, 1500ms, std::nullopt },
        { false, 1, 1500ms, std::nullopt },
        { false, 1, 5000ms, 1 }, // a long quiet: the untold drop still counts
        { false, 1, 6000ms, 0 }, // nothing untold since the last line
        { false, 2, 6000ms, 1 },
        { false, 2, 6001ms, std::nullopt },
        { true, 2, 6002ms, std::nullopt }, // gone: its count goes with it
        { false, 2, 6003ms, 0 }, // a web view with the same id starts afresh
    };
    DroppedRequestLines lines;
    auto const start = DroppedRequestLines::Clock::time_point {} + 1h;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto const& each = cases[i];
        if (each.forget) {
            lines.forget(each.web_view);
            continue;
        }
        auto line = lines.drop(each.web_view, start + each.at);
        if (each.line)
            EXPECT_EQ(line, dropped_request_line(*each.line)) << "case " << i;
        else
            EXPECT_EQ(line, std::nullopt) << "case " << i;
    }
    lines.forget(1);
    lines.forget(2);
    EXPECT_EQ(lines.size(), 0u);
}

TEST(DroppedRequestLines, TheLineSaysWhatWasDroppedAndHowManyWentUntold)
{
    EXPECT_EQ(dropped_request_line(0), "the invoke key of a request did not match; the request was dropped");
    EXPECT_EQ(dropped_request_line(41), "the invoke key of a request did not match; the request was dropped (and 41 more since the last line)");
}

}
}
