#include "e2e_harness.h"

#include "platform/gtk/gtk_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

namespace orvelant::e2e {
namespace {

class RecordingApplicationSink final : public ApplicationEventSink {
public:
    explicit RecordingApplicationSink(std::vector<int>& log)
        : m_log(log)
    {
    }
    void on_launched() override { m_log.push_back(-1); }
    void on_reopen(bool) override { }
    void on_termination_requested() override { }

private:
    std::vector<int>& m_log;
};

TEST(GtkEventLoop, ReportsLaunchFirstThenRunsPostedTasksInOrderAndDropsWhatFollowsQuit)
{
    // A platform of its own: once quit, a loop takes no more tasks.
    auto own = make_gtk_platform().value_or(nullptr);
    ASSERT_TRUE(own);
    EventLoop& loop = own->loop();
    ASSERT_TRUE(loop.is_loop_thread());

    std::mutex mutex;
    std::vector<int> ran;
    RecordingApplicationSink application(ran);
    own->set_application_sink(application);
    bool all_on_loop_thread = true;
    bool worker_is_loop_thread = true;
    constexpr int tasks_per_thread = 200;

    auto post_series = [&](int base) {
        for (int index = 0; index < tasks_per_thread; ++index) {
            loop.post([&, value = base + index] {
                std::lock_guard lock(mutex);
                all_on_loop_thread = all_on_loop_thread && loop.is_loop_thread();
                ran.push_back(value);
            });
        }
    };
    std::thread first([&] {
        worker_is_loop_thread = loop.is_loop_thread();
        post_series(0);
    });
    std::thread second([&] { post_series(10000); });
    first.join();
    second.join();

    // A task posted from a task waits for a later turn; the loop quits there, so what
    // was posted after that never runs.
    bool posted_inline_ran_early = false;
    bool after_quit_ran = false;
    // The nested task runs after the outer task's frame is gone: its flag lives here.
    bool nested_ran = false;
    loop.post([&] {
        loop.post([&] {
            nested_ran = true;
            loop.quit();
            loop.post([&] { after_quit_ran = true; });
        });
        posted_inline_ran_early = nested_ran;
    });
    loop.run();

    EXPECT_FALSE(worker_is_loop_thread);
    EXPECT_TRUE(all_on_loop_thread);
    EXPECT_FALSE(posted_inline_ran_early);
    // Launching is reported before the loop handles anything else, posted tasks included.
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran.front(), -1);
    ran.erase(ran.begin());
    ASSERT_EQ(ran.size(), 2u * tasks_per_thread);
    // Each thread's tasks keep the order in which that thread posted them.
    std::vector<int> from_first;
    std::vector<int> from_second;
    for (int value : ran)
        (value < 10000 ? from_first : from_second).push_back(value);
    EXPECT_TRUE(std::ranges::is_sorted(from_first));
    EXPECT_TRUE(std::ranges::is_sorted(from_second));

    // Whatever is ready to run, runs now; a queued task would be among it.
    while (g_main_context_pending(nullptr))
        g_main_context_iteration(nullptr, FALSE);
    EXPECT_FALSE(after_quit_ran);
}

}
}
