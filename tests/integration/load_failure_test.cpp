#include "shell_harness.h"

#include "platform/gtk/gtk_signal.h"
#include "platform/gtk/wkg_web_view.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>

namespace orvelant::integration {
namespace {

// A loopback port that nothing listens on, until a LateServer takes it.
std::uint16_t unused_port()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "no loopback port to be had";
    }
    close(fd);
    return ntohs(address.sin_port);
}

// The product's server, which comes up only when the test says: the product's page on
// every path, reporting each load.
class LateServer {
public:
    explicit LateServer(std::uint16_t port)
        : m_port(port)
    {
    }

    std::string url(std::string const& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    void start()
    {
        m_server = gtk::GObjectPtr<SoupServer>::adopt(soup_server_new(nullptr, nullptr));
        soup_server_add_handler(m_server.get(), nullptr, &LateServer::handle, this, nullptr);
        GSocketAddress* address = g_inet_socket_address_new_from_string("127.0.0.1", m_port);
        GError* error = nullptr;
        if (!soup_server_listen(m_server.get(), address, SoupServerListenOptions(0), &error)) {
            ADD_FAILURE() << "late server: " << error->message;
            g_error_free(error);
        }
        g_object_unref(address);
    }
    int loads() const { return m_loads; }

private:
    static void handle(SoupServer*, SoupServerMessage* message, char const*, GHashTable*, gpointer self)
    {
        ++static_cast<LateServer*>(self)->m_loads;
        static constexpr char page[] = "<!doctype html><meta charset=utf-8><title>Product</title><p id=product>The product</p>";
        soup_message_headers_append(soup_server_message_get_response_headers(message), "Cache-Control", "no-store");
        soup_server_message_set_status(message, 200, nullptr);
        soup_server_message_set_response(message, "text/html", SOUP_MEMORY_STATIC, page, sizeof page - 1);
    }

    std::uint16_t m_port;
    gtk::GObjectPtr<SoupServer> m_server;
    int m_loads { 0 };
};

WebKitWebView* engine_view(ShellRun& shell)
{
    ShellWindow* window = shell.main_window();
    return window && window->web_view() ? dynamic_cast<gtk::WkgWebView&>(*window->web_view()).native() : nullptr;
}

// Reads the page through the engine: each call asks again, and says what the last
// answer was.
class PageReader {
public:
    explicit PageReader(std::string script)
        : m_script(std::move(script))
    {
    }

    std::string read(ShellRun& shell)
    {
        if (WebKitWebView* view = engine_view(shell)) {
            webkit_web_view_evaluate_javascript(view, m_script.c_str(), -1, nullptr, nullptr, nullptr,
                &PageReader::answered, new std::weak_ptr<std::string>(m_answer));
        }
        return *m_answer;
    }

private:
    static void answered(GObject* view, GAsyncResult* result, gpointer data)
    {
        std::unique_ptr<std::weak_ptr<std::string>> target(static_cast<std::weak_ptr<std::string>*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
        auto answer = target->lock();
        if (!answer) {
            if (value)
                g_object_unref(value);
            if (error)
                g_error_free(error);
            return;
        }
        if (value) {
            gtk::GCharPtr text(jsc_value_to_string(value));
            *answer = text ? text.get() : "";
            g_object_unref(value);
        } else {
            *answer = std::string("error: ") + (error ? error->message : "");
            g_error_free(error);
        }
    }

    std::string m_script;
    std::shared_ptr<std::string> m_answer { std::make_shared<std::string>() };
};

// What the shell's page says, as "<case>|<sentence>|<engine text>", or what the page is.
constexpr char const* shell_page_script = R"js(
(() => {
  const main = document.querySelector('main[data-case]');
  if (!main) return 'not the shell page: ' + document.title;
  return main.dataset.case + '|' + document.getElementById('what').textContent + '|'
    + document.getElementById('detail').textContent;
})()
)js";

std::string unreachable_case()
{
    // The wording follows what the system's network monitor says.
    return g_network_monitor_get_network_available(g_network_monitor_get_default()) ? "unreachable|The server could not be reached."
                                                                                     : "offline|";
}

std::function<bool()> shows_case(ShellRun& shell, PageReader& reader, std::string prefix)
{
    return [&shell, &reader, prefix] { return reader.read(shell).starts_with(prefix); };
}

std::function<bool()> shows_product(ShellRun& shell, PageReader& reader)
{
    return [&shell, &reader] { return reader.read(shell) == "The product"; };
}

constexpr char const* product_script = "document.getElementById('product')?.textContent ?? document.title";

// Sees the engine's failed main-frame loads, whatever the shell answers them: a hook on
// the signal runs before any handler, and a handler that takes the failure stops the rest.
class FailedLoads {
public:
    FailedLoads()
        : m_signal(g_signal_lookup("load-failed", WEBKIT_TYPE_WEB_VIEW))
        , m_hook(g_signal_add_emission_hook(m_signal, 0, &FailedLoads::seen, this, nullptr))
    {
    }
    ~FailedLoads() { g_signal_remove_emission_hook(m_signal, m_hook); }
    FailedLoads(FailedLoads const&) = delete;
    FailedLoads& operator=(FailedLoads const&) = delete;

    std::vector<std::string> urls;

private:
    static gboolean seen(GSignalInvocationHint*, guint, GValue const* values, gpointer self)
    {
        char const* uri = g_value_get_string(&values[2]);
        static_cast<FailedLoads*>(self)->urls.emplace_back(uri ? uri : "");
        return TRUE;
    }
    guint m_signal;
    gulong m_hook;
};

enum class TryAgain { Button, F5, CtrlR };

class UnreachableProduct : public testing::TestWithParam<TryAgain> { };

TEST_P(UnreachableProduct, TheFirstLoadShowsTheShellsPageAndTryingAgainLoadsTheProductOnceItIsUp)
{
    LateServer product(unused_port());
    ShellRun shell(product.url("/app"));
    PageReader page(shell_page_script);
    PageReader product_page(product_script);
    PageReader bridge("String(window.bridgeAnswer)");
    Steps steps;
    steps.wait_for("the shell's page", shows_case(shell, page, unreachable_case()), [&] { return page.read(shell); })
        .then("look at the page and ask the bridge", [&] {
            EXPECT_EQ(shell.main_window()->web_view()->url(), product.url("/app"));
            // The engine's own words are there too, in small print.
            EXPECT_NE(page.read(shell).find("127.0.0.1"), std::string::npos) << page.read(shell);
            shell.evaluate(R"js(
              window.bridgeAnswer = 'pending';
              const internals = window.__SHELL_INTERNALS__;
              if (!internals) window.bridgeAnswer = 'no bridge';
              else internals.invoke('plugin:app|version').then(
                (v) => { window.bridgeAnswer = 'answered ' + v; }, (e) => { window.bridgeAnswer = 'refused: ' + e; });
            )js");
        })
        .wait_for("the bridge's answer", [&] { auto a = bridge.read(shell); return !a.empty() && a != "pending" && a != "undefined"; },
            [&] { return bridge.read(shell); })
        .then("start the product's server", [&] {
            auto answer = bridge.read(shell);
            EXPECT_TRUE(answer == "no bridge" || answer.find("not allowed") != std::string::npos) << answer;
            product.start();
        })
        .wait_for("the window to be active", [&] { return gtk_window_is_active(shell.main_gtk_window()); })
        .then("try again", [&] {
            switch (GetParam()) {
            case TryAgain::Button:
                shell.evaluate("document.getElementById('try-again').click()");
                return;
            case TryAgain::F5:
                run_command("xdotool key F5");
                return;
            case TryAgain::CtrlR:
                run_command("xdotool key ctrl+r");
                return;
            }
        })
        // Well before the first retry of its own, 5 s after the failure.
        .wait_for("the product's page", shows_product(shell, product_page), [&] { return product_page.read(shell); })
        .then("quit", [&] {
            EXPECT_EQ(shell.main_window()->web_view()->url(), product.url("/app"));
            shell.app().quit();
        });
    auto status = shell.run(steps);
    ASSERT_TRUE(status && *status == 0) << describe(status);
    EXPECT_EQ(product.loads(), 1);
}

INSTANTIATE_TEST_SUITE_P(, UnreachableProduct, testing::Values(TryAgain::Button, TryAgain::F5, TryAgain::CtrlR),
    [](auto const& info) {
        switch (info.param) {
        case TryAgain::Button:
            return std::string("TryAgainButton");
        case TryAgain::F5:
            return std::string("F5");
        case TryAgain::CtrlR:
            return std::string("CtrlR");
        }
        return std::string();
    });

TEST(UnreachableProductRetry, TheShellRetriesByItselfAndTheProductReplacesItsPage)
{
    LateServer product(unused_port());
    ShellRun shell(product.url("/"));
    PageReader page(shell_page_script);
    PageReader product_page(product_script);
    Steps steps;
    steps.wait_for("the shell's page", shows_case(shell, page, unreachable_case()), [&] { return page.read(shell); })
        .then("start the product's server", [&] { product.start(); })
        .wait_for("the product's page", shows_product(shell, product_page), [&] { return product_page.read(shell); })
        .then("quit", [&] { shell.app().quit(); });
    auto status = shell.run(steps);
    ASSERT_TRUE(status && *status == 0) << describe(status);
    EXPECT_EQ(product.loads(), 1);
}

TEST(FailedNavigation, ALinkThatCannotLoadKeepsThePageTheUserWorksIn)
{
    TestServer server;
    LateServer nowhere(unused_port());
    ShellRun shell(server.url("/plain.html"));
    std::unique_ptr<FailedLoads> failed;
    PageReader marker("String(window.workInProgress) + '|' + location.href");
    std::string const kept = "typed|" + server.url("/plain.html");
    Steps steps;
    steps.wait_for("the page", [&] { return engine_view(shell) && marker.read(shell).ends_with(server.url("/plain.html")); })
        .then("work in it, then follow a link nothing answers", [&] {
            failed = std::make_unique<FailedLoads>();
            shell.evaluate("window.workInProgress = 'typed'; location.href = '" + nowhere.url("/elsewhere") + "'");
        })
        .wait_for("the failure", [&] { return failed->urls.size() == 1; })
        .then("follow a link of a scheme no one serves", [&] { shell.evaluate("location.href = 'unknown-scheme:thing'"); })
        .wait_for("the second failure", [&] { return failed->urls.size() == 2; })
        .wait_for("the same document, still", [&] { return marker.read(shell) == kept; }, [&] { return marker.read(shell); })
        .then("quit", [&] {
            EXPECT_EQ(shell.main_window()->web_view()->url(), server.url("/plain.html"));
            shell.app().quit();
        });
    auto status = shell.run(steps);
    ASSERT_TRUE(status && *status == 0) << describe(status);
    ASSERT_EQ(failed->urls.size(), 2u);
    EXPECT_EQ(failed->urls[0], nowhere.url("/elsewhere"));
}

TEST(CrashLoop, ThreeWebProcessKillsInARowShowTheCrashWordingAndTryAgainReloads)
{
    TestServer server;
    ShellRun shell(server.url("/reload.html"));
    PageReader page(shell_page_script);
    auto kill_web_processes = [] {
        for (pid_t process : child_processes("WebKitWebProcess"))
            kill(process, SIGKILL);
    };
    auto loads = [&] { return server.requests_for("/beacon/loaded").size(); };
    Steps steps;
    steps.wait_for("the first load", [&] { return loads() == 1; })
        .then("kill the web process", kill_web_processes)
        .wait_for("the reload", [&] { return loads() == 2; })
        .then("kill it again", kill_web_processes)
        .wait_for("the second reload", [&] { return loads() == 3; })
        .then("kill it a third time", kill_web_processes)
        .wait_for("the crash wording", shows_case(shell, page, "crashed|The page stopped working"), [&] { return page.read(shell); })
        .then("try again", [&] {
            EXPECT_EQ(loads(), 3u) << "reloaded after the third crash";
            shell.evaluate("document.getElementById('try-again').click()");
        })
        .wait_for("the page again", [&] { return loads() == 4; })
        .then("quit", [&] { shell.app().quit(); });
    auto status = shell.run(steps);
    ASSERT_TRUE(status && *status == 0) << describe(status);
    auto after = server.requests_for("/beacon/loaded");
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[3].query["url"], server.url("/reload.html"));
}

}
}
