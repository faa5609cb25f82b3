#pragma once

#include "assets/asset_table.h"
#include "bridge/plugin_registry.h"
#include "config/command_table.h"
#include "platform/gtk/gobject_ptr.h"
#include "process_tools.h"
#include "startup/application.h"

#include <nlohmann/json.hpp>

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <sys/types.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

// The whole shell, core and GTK backend, run as the product runs it, with a local page in
// its main window. Tests script what happens on the shell's own loop and read the page's
// state from the requests it sends to the local server.
namespace orvelant {
// tests/fixtures/local-pages/ through the embedder: pages the app scheme serves.
AssetTable local_page_asset_table();
}

namespace orvelant::integration {

using namespace std::chrono_literals;

// The user's Downloads folder as the test process's XDG user-dirs name it.
std::filesystem::path downloads_folder();
std::filesystem::path fixture_path(std::string const& name);
using test_support::child_processes;
using test_support::read_file;
using test_support::run_command;

struct HttpRequest {
    std::string method;
    std::string path;
    // Query parameters, decoded.
    std::map<std::string, std::string> query;
};

struct HttpResponse {
    unsigned status { 200 };
    std::string content_type { "text/html" };
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// An HTTP server on 127.0.0.1 running on the shell's loop. Paths under /beacon/ answer
// 204 and are how pages report; routes answer what a test says; anything else is a file
// of the integration fixtures. Nothing is cacheable, so a reload reaches the server.
class TestServer {
public:
    TestServer();

    std::string url(std::string const& path) const;
    void route(std::string const& path, std::function<HttpResponse(HttpRequest const&)>);

    // Every request received, in order.
    std::vector<HttpRequest> const& requests() const { return m_requests; }
    // The requests for `path`, in order.
    std::vector<HttpRequest> requests_for(std::string const& path) const;
    bool received(std::string const& path) const { return !requests_for(path).empty(); }

private:
    static void handle(SoupServer*, SoupServerMessage*, char const* path, GHashTable* query, gpointer self);

    gtk::GObjectPtr<SoupServer> m_server;
    std::string m_base;
    std::map<std::string, std::function<HttpResponse(HttpRequest const&)>> m_routes;
    std::vector<HttpRequest> m_requests;
};

// A script of test steps run on the shell's loop: each step waits until its condition
// holds, then acts. When a condition does not come true in time, the application fails
// with a message naming the step, so run() returns that message.
class Steps {
public:
    Steps() = default;
    Steps(Steps const&) = delete;
    Steps& operator=(Steps const&) = delete;
    ~Steps();

    Steps& wait_for(std::string what, std::function<bool()> condition, std::function<std::string()> describe = {});
    Steps& then(std::string what, std::function<void()> action);

    void start(Application&, std::chrono::seconds timeout);
    bool done() const { return m_next == m_steps.size(); }

private:
    struct Step {
        std::string what;
        std::function<bool()> condition;
        std::function<void()> action;
        std::function<std::string()> describe;
    };
    static gboolean tick(gpointer self);

    std::vector<Step> m_steps;
    std::size_t m_next { 0 };
    Application* m_app { nullptr };
    std::chrono::steady_clock::time_point m_deadline;
    guint m_source { 0 };
};

// What the local pages of window main tell the test, through the ordinary bridge:
// `plugin:test|report` with `{ kind, value }`, a command the test's grants allow them
// alone. Any thread.
class PageReports {
public:
    static constexpr std::string_view command = "plugin:test|report";

    // The plugin that takes the reports in, registered on the running bridge.
    Plugin plugin();
    // `table` with the report command granted to the local pages of window main.
    static ResolvedCommandTable granted(ResolvedCommandTable table);

    // The values reported under `kind`, in order.
    std::vector<nlohmann::json> of(std::string const& kind) const;
    bool has(std::string const& kind) const { return !of(kind).empty(); }
    // Every report, for failure messages.
    std::string describe() const;

private:
    mutable std::mutex m_mutex;
    std::vector<nlohmann::json> m_reports;
};

// The shell built the way start-up builds it, with `main_window_url` as the main
// window's page and the GTK backend, and every run event's kind recorded.
class ShellRun {
public:
    explicit ShellRun(std::string const& main_window_url);
    // With `assets` as the files of the app scheme.
    ShellRun(std::string const& main_window_url, AssetTable assets);
    ~ShellRun();

    Application& app() { return *m_app; }
    Platform& platform() { return *m_platform; }
    // The main window once it exists.
    ShellWindow* main_window();
    GtkWindow* main_gtk_window();
    // Runs script in the main window's page, through the shell.
    void evaluate(std::string script);

    std::expected<int, RunError> run(Steps&, std::chrono::seconds timeout = 45s);

    std::vector<RunEventKind> events;
    // What the local pages reported, from the Ready event on.
    PageReports reports;
    // Called at the Ready event, before any window exists.
    std::function<void(Application&)> on_ready;
    // What the application callback does besides recording, when set.
    std::function<void(RunEvent&)> react;

private:
    std::unique_ptr<Platform> m_platform;
    std::unique_ptr<Application> m_app;
};

std::string describe(std::expected<int, RunError> const&);

}

// Readable values in failure messages.
namespace orvelant {
void PrintTo(RunEventKind, std::ostream*);
void PrintTo(PhysicalSize const&, std::ostream*);
void PrintTo(PhysicalPosition const&, std::ostream*);
}
