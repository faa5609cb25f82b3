#include "shell/handler_guard.h"
#include "shell/shell_window.h"

#include "thrown_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvelant {

namespace {

// An application whose every answer throws what the test says, and which records the
// failures the window reports instead of letting them unwind.
class ThrowingDelegate final : public ShellWindowDelegate {
public:
    std::function<void()> raise;
    std::vector<std::string> failures;

    void fail(std::string message) override { failures.push_back(std::move(message)); }
    bool on_close_requested(ShellWindow&) override { return raise(), false; }
    void on_window_destroyed(WindowId) override { raise(); }
    std::optional<std::filesystem::path> downloads_dir() override { return raise(), std::nullopt; }
    void post(std::function<void()>) override { raise(); }
    bool on_main_thread() const override { return true; }
};

// Pages that hear nothing of the window, and whose handling of a new document throws what
// the test says.
class ThrowingPageEvents final : public PageEvents {
public:
    explicit ThrowingPageEvents(std::function<void()> const& raise)
        : m_raise(raise)
    {
    }

    void window_created(WindowId, std::string const&, std::string const&) override { }
    void window_event(std::string const&, WindowEventMessage const&) override { }
    bool page_holds_close(std::string const&) const override { return false; }
    void navigation_button(WindowId, NavigationButtonEvent const&) override { }
    void page_committed(WindowId, std::string const&) override { m_raise(); }
    void web_view_gone(WindowId, std::string const&) override { }

private:
    std::function<void()> const& m_raise;
};

// The routes of a web view whose handlers throw what the test says.
WebViewRoutes throwing_routes(std::function<void()> const& raise)
{
    WebViewRoutes routes;
    routes.schemes.emplace_back("ipc", [&raise](SchemeRequest, SchemeResponder) { raise(); });
    routes.message_handler = "ipc";
    routes.messages = [&raise](std::string_view, std::string const&) { raise(); };
    return routes;
}

}

// The backend calls these from the toolkit's C callbacks: nothing may unwind out of them.
TEST(ShellWindow, ANativeEventWhoseHandlerThrowsReportsAFailureAndAnswersSafely)
{
    struct Entry {
        char const* name;
        // Delivers the event; false when the answer given back is not the safe one.
        std::function<bool(ShellWindow&)> deliver;
    };
    Entry const entries[] = {
        { "close request", [](ShellWindow& window) { return window.on_close_requested(), true; } },
        { "destroyed", [](ShellWindow& window) { return window.on_destroyed(), true; } },
        { "scheme request", [](ShellWindow& window) { return window.on_scheme_request("ipc", {}, {}), true; } },
        { "script message", [](ShellWindow& window) { return window.on_script_message("{}", "shell://localhost/"), true; } },
        { "page commit", [](ShellWindow& window) { return window.on_page_load(PageLoadEvent::Started, "shell://localhost/"), true; } },
        // No destination cancels the download.
        { "download destination", [](ShellWindow& window) { return !window.on_download_destination("https://a.example/f", "f.txt"); } },
    };
    for (auto const& entry : entries) {
        for (auto const& thrower : thrown_values()) {
            SCOPED_TRACE(std::string(entry.name) + ", " + thrower.name);
            ThrowingDelegate delegate;
            delegate.raise = thrower.raise;
            ThrowingPageEvents pages(delegate.raise);
            ShellWindow window(1, "main", delegate, pages);
            window.route_web_view(throwing_routes(delegate.raise));
            bool safe = false;
            EXPECT_NO_THROW(safe = entry.deliver(window));
            EXPECT_TRUE(safe);
            EXPECT_EQ(delegate.failures, std::vector<std::string> { thrower.text });
        }
    }
}

}
