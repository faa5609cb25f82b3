#include "platform/event_loop.h"
#include "shell/handler_guard.h"
#include "shell/loop_poster.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orvelant {
namespace {

// A loop that keeps what it is given until the test turns it, and counts every post: a
// poster that has ended must not reach it at all, as the loop may be gone by then.
class CountingLoop final : public EventLoop {
public:
    void run() override { }
    void post(std::function<void()> task) override
    {
        ++posts;
        tasks.push_back(std::move(task));
    }
    void quit() override { }
    bool is_loop_thread() const override { return true; }

    void turn()
    {
        while (!tasks.empty()) {
            auto task = std::move(tasks.front());
            tasks.pop_front();
            task();
        }
    }

    int posts { 0 };
    std::deque<std::function<void()>> tasks;
};

struct Failures final : HandlerFailureSink {
    void fail(std::string message) override { messages.push_back(std::move(message)); }
    std::vector<std::string> messages;
};

TEST(RunLoopPoster, RunsTasksOnALaterTurnInOrderAndAThrowFailsTheRun)
{
    CountingLoop loop;
    Failures failures;
    auto poster = std::make_shared<RunLoopPoster>(loop, failures);
    std::vector<int> ran;
    poster->post([&] { ran.push_back(1); });
    poster->post([] { throw std::runtime_error("broken"); });
    poster->post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty()) << "never inline";
    loop.turn();
    EXPECT_EQ(ran, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(failures.messages, std::vector<std::string> { "broken" });
}

TEST(RunLoopPoster, OnceEndedItDropsWhatIsQueuedAndNoLongerTouchesTheLoop)
{
    CountingLoop loop;
    Failures failures;
    auto poster = std::make_shared<RunLoopPoster>(loop, failures);
    bool queued_ran = false, later_ran = false;
    poster->post([&] { queued_ran = true; });
    poster->end();
    // From another thread too, as a worker's late reply comes.
    std::thread([&] { poster->post([&] { later_ran = true; }); }).join();
    EXPECT_EQ(loop.posts, 1);
    loop.turn();
    EXPECT_FALSE(queued_ran);
    EXPECT_FALSE(later_ran);
}

TEST(RunLoopPoster, ATaskWhosePosterHasGoneIsDropped)
{
    CountingLoop loop;
    Failures failures;
    bool ran = false;
    auto poster = std::make_shared<RunLoopPoster>(loop, failures);
    poster->post([&] { ran = true; });
    poster.reset();
    loop.turn();
    EXPECT_FALSE(ran);
}

TEST(RunLoopPoster, TheMainThreadIsTheProcesssWhateverThreadAsks)
{
    CountingLoop loop;
    Failures failures;
    auto poster = std::make_shared<RunLoopPoster>(loop, failures);
    EXPECT_TRUE(poster->on_main_thread());
    bool elsewhere = true;
    std::thread([&] { elsewhere = poster->on_main_thread(); }).join();
    EXPECT_FALSE(elsewhere);
}

}
}
