#include "shell/script_queue.h"

#include <utility>

namespace orvelant {

ScriptQueue::ScriptQueue(ScriptEvaluator evaluate)
    : m_evaluate(std::move(evaluate))
{
}

void ScriptQueue::evaluate(std::string script)
{
    {
        std::lock_guard lock(m_mutex);
        switch (m_state) {
        case State::WaitingForCommit:
            m_pending.push_back(std::move(script));
            return;
        case State::Flushing:
            // The page exists, but the flusher is still running older scripts; joining
            // its batch keeps them in request order.
            m_pending.push_back(std::move(script));
            return;
        case State::Committed:
            break;
        }
    }
    m_evaluate(script);
}

void ScriptQueue::flush_on_commit()
{
    std::vector<std::string> batch;
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::WaitingForCommit)
            return;
        m_state = State::Flushing;
        batch.swap(m_pending);
    }
    // The evaluator runs without the lock held, so it may ask for further scripts
    // (they join the next batch) without deadlocking.
    for (;;) {
        for (auto const& script : batch)
            m_evaluate(script);
        batch.clear();
        std::lock_guard lock(m_mutex);
        if (m_pending.empty()) {
            m_state = State::Committed;
            m_pending.shrink_to_fit();
            return;
        }
        batch.swap(m_pending);
    }
}

}
