#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace orvelant {

// Hands one script to the web view. Called on the thread that asked for the script,
// or, for scripts that waited, on the thread that reports the first commit; it must
// forward to the main thread itself when it is not there.
using ScriptEvaluator = std::function<void(std::string const& script)>;

// The scripts of one web view. Until its first navigation commits there is no page to
// run them in, so they wait, in request order; the commit runs them once and from then
// on scripts run at once. Any thread may ask for a script.
class ScriptQueue {
public:
    explicit ScriptQueue(ScriptEvaluator evaluate);

    // Runs `script` now, or queues it until the first commit.
    void evaluate(std::string script);

    // A navigation committed: the first call runs the queued scripts in order; later
    // calls do nothing.
    void flush_on_commit();

private:
    enum class State { WaitingForCommit, Flushing, Committed };

    ScriptEvaluator m_evaluate;
    std::mutex m_mutex;
    State m_state { State::WaitingForCommit };
    std::vector<std::string> m_pending;
};

}
