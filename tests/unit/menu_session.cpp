#include "menu_session.h"

#include <gtest/gtest.h>

#include <thread>

namespace orvelant::bridge_testing {

std::size_t MenuSession::call(std::string command, std::function<nlohmann::json()> arguments)
{
    std::size_t index = m_answers.size();
    m_answers.emplace_back();
    m_steps.push_back([this, index, command, arguments] {
        m_answers[index] = harness.send(web_view(), invoke("plugin:menu|" + command, "shell://localhost", arguments().dump()));
        return true;
    });
    m_steps.push_back([this, index] {
        if (m_answers[index]->response)
            return true;
        // Not in yet: the runtime's worker has still to post it.
        std::this_thread::yield();
        return false;
    });
    return index;
}

void MenuSession::then(std::function<void()> check)
{
    m_steps.push_back([check] {
        check();
        return true;
    });
}

void MenuSession::run()
{
    // The local page commits first, so scripts for it run at once.
    m_steps.insert(m_steps.begin(), [this] {
        web_view().client().on_page_load(PageLoadEvent::Started, "shell://localhost/index.html");
        return true;
    });
    schedule(0);
    ASSERT_TRUE(harness.application->run());
}

void MenuSession::schedule(std::size_t step)
{
    harness.platform.loop().add_user_action([this, step] {
        if (step == m_steps.size()) {
            harness.application->quit();
            return;
        }
        bool done = m_steps[step]();
        schedule(done ? step + 1 : step);
    });
}

}
