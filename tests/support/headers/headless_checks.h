#pragma once

#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvelant::testing_support {

// What a headless harness checks when its run is over and the core has let go of what it
// made: no window or web view was made off the main thread, none was freed inside a
// callback of its own (each a fault a real window system punishes), and every scheme
// request the test sent has had its one outcome, an answer or a failure.
inline void expect_clean_teardown(headless::HeadlessPlatform const& platform, std::vector<std::shared_ptr<headless::SchemeExchange>> const& exchanges = {})
{
    EXPECT_EQ(platform.off_thread_calls(), 0) << "windows or web views made off the main thread";
    EXPECT_EQ(platform.freed_in_callback(), 0) << "native objects freed inside their own callback";
    for (std::size_t i = 0; i < exchanges.size(); ++i)
        EXPECT_FALSE(exchanges[i]->pending()) << "scheme request " << i << " of " << exchanges.size() << " was never answered nor failed";
}

}
