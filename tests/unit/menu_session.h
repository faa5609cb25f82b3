#pragma once

#include "bridge_harness.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvelant::bridge_testing {

// Menu commands sent from the local page of window "main", one after the other: each
// waits for the answer of the one before, also when that answer comes back from the task
// runtime through the loop. Checks run between them.
class MenuSession {
public:
    // Sends `plugin:menu|command` with the arguments made when its turn comes (so they
    // can use earlier answers); returns the index of its answer.
    std::size_t call(std::string command, std::function<nlohmann::json()> arguments);
    std::size_t call(std::string command, nlohmann::json arguments)
    {
        return call(std::move(command), [arguments] { return arguments; });
    }
    void then(std::function<void()> check);
    void run();

    nlohmann::json result(std::size_t index) const { return result_json(*m_answers.at(index)); }
    std::string error(std::size_t index) const { return error_text(*m_answers.at(index)); }
    // The resource id in a menu item reference [rid, id] or [rid, id, kind].
    std::uint32_t rid(std::size_t index) const { return result(index).at(0).get<std::uint32_t>(); }
    headless::HeadlessWebView& web_view() { return *harness.platform.web_view_by_label("main"); }
    WindowId main_window() const { return harness.platform.window_by_label("main")->id(); }

    ShellHarness harness;

private:
    void schedule(std::size_t step);

    std::vector<std::function<bool()>> m_steps;
    std::vector<std::shared_ptr<headless::SchemeExchange>> m_answers;
};

}
