#include "shell/script_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvelant {

namespace {

// Plays the web view: records every script handed to it, from any thread.
class RecordingWebView {
public:
    ScriptEvaluator evaluator()
    {
        return [this](std::string const& script) {
            std::lock_guard lock(m_mutex);
            m_log.push_back("run " + script);
        };
    }
    std::vector<std::string> log()
    {
        std::lock_guard lock(m_mutex);
        return m_log;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_log;
};

using Log = std::vector<std::string>;

}

TEST(ScriptQueue, WaitsForTheFirstCommitThenRunsAtOnce)
{
    RecordingWebView web_view;
    ScriptQueue queue(web_view.evaluator());

    queue.evaluate("a");
    queue.evaluate("b");
    queue.evaluate("c");
    EXPECT_EQ(web_view.log(), Log {}) << "nothing may run before the page exists";

    queue.flush_on_commit();
    EXPECT_EQ(web_view.log(), (Log { "run a", "run b", "run c" }));

    queue.evaluate("d");
    queue.flush_on_commit();
    queue.evaluate("e");
    EXPECT_EQ(web_view.log(), (Log { "run a", "run b", "run c", "run d", "run e" }))
        << "after the first commit scripts run immediately and a later commit replays nothing";
}

TEST(ScriptQueue, ScriptAskedForWhileFlushingRunsAfterTheQueue)
{
    RecordingWebView web_view;
    ScriptQueue* self = nullptr;
    auto record = web_view.evaluator();
    ScriptQueue queue([&](std::string const& script) {
        record(script);
        if (script == "first")
            self->evaluate("follow-up");
    });
    self = &queue;

    queue.evaluate("first");
    queue.evaluate("second");
    queue.flush_on_commit();
    EXPECT_EQ(web_view.log(), (Log { "run first", "run second", "run follow-up" }));
}

TEST(ScriptQueue, RequestsFromOtherThreadsRunOnceInTheirOrder)
{
    constexpr int threads = 4;
    constexpr int scripts_per_thread = 200;
    RecordingWebView web_view;
    ScriptQueue queue(web_view.evaluator());

    std::vector<std::jthread> workers;
    for (int thread = 0; thread < threads; ++thread) {
        workers.emplace_back([&, thread] {
            for (int index = 0; index < scripts_per_thread; ++index)
                queue.evaluate(std::to_string(thread) + ":" + std::to_string(index));
        });
    }
    queue.flush_on_commit();
    workers.clear();

    std::map<int, int> next_index;
    for (auto const& entry : web_view.log()) {
        ASSERT_TRUE(entry.starts_with("run ")) << entry;
        auto const colon = entry.find(':');
        int const thread = std::stoi(entry.substr(4, colon - 4));
        int const index = std::stoi(entry.substr(colon + 1));
        EXPECT_EQ(index, next_index[thread]) << "thread " << thread << ": a script ran twice, or out of order";
        next_index[thread] = index + 1;
    }
    for (int thread = 0; thread < threads; ++thread)
        EXPECT_EQ(next_index[thread], scripts_per_thread) << "thread " << thread << ": a script was lost";
}

}
