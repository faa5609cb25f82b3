// The shell's memory while a page sends requests with a made-up invoke key: 300 requests
// of 1 MiB, in three rounds of 100 with a reload after each, over the ipc scheme of a real
// Bridge in a real web view. Prints the shell's resident set (this process: the engine's
// web and network processes are not the shell) at the start and after each round. The
// request is dropped, and the engine's request with it, so the figure should stay within
// 100 MB of the start whatever the number of rounds. Needs a display: scripts/bench.sh
// starts Xvfb when there is none. Not a test: its figures are read, not asserted.

#include "bench_page.h"
#include "bridge/bridge.h"
#include "bridge/no_windows.h"
#include "bridge/page_scripts.h"
#include "config/command_authority.h"
#include "config/command_table.h"
#include "config/security_policy.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/wkg_web_view.h"
#include "platform/web_view_options.h"
#include "platform/window_options.h"

#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace orvelant;

using bench::bench_id;
constexpr int rounds = 3;
constexpr int requests_per_round = 100;

// Sends `count` requests of 1 MiB with a key that is not the shell's, and says how they
// settled once every one has.
constexpr char page[] = R"html(<!doctype html><meta charset="utf-8"><title>forged requests</title>
<script>
  const send = (message) => window.webkit.messageHandlers.bench.postMessage(JSON.stringify(message));
  window.forge = (count) => {
    const body = 'x'.repeat(1 << 20);
    const headers = { 'Content-Type': 'application/octet-stream', 'Shell-Callback': '1', 'Shell-Error': '2', 'Shell-Invoke-Key': 'z'.repeat(20) };
    const outcomes = [];
    for (let i = 0; i < count; ++i)
      outcomes.push(fetch('ipc://localhost/plugin%3Aapp%7Cversion', { method: 'POST', body, headers }).then(() => 'resolved', () => 'rejected'));
    Promise.all(outcomes).then((all) => send({ type: 'settled', rejected: all.filter((each) => each === 'rejected').length }));
  };
  addEventListener('load', () => send({ type: 'ready' }));
</script>)html";

class BenchClient final : public WebViewClient {
public:
    explicit BenchClient(Bridge& bridge)
        : m_bridge(bridge)
    {
    }

    int ipc_requests { 0 };

    void on_scheme_request(std::string const& scheme, SchemeRequest request, SchemeResponder responder) override
    {
        if (scheme == "ipc") {
            ++ipc_requests;
            m_bridge.handle_ipc_request(bench_id, std::move(request), std::move(responder));
            return;
        }
        responder.respond({ 200, { { "Content-Type", "text/html" } }, page });
    }
    void on_script_message(std::string_view body, std::string const& page_url) override
    {
        m_bridge.handle_script_message(bench_id, body, page_url);
    }
    NavigationDecision on_navigation_action(std::string const&, bool) override { return NavigationDecision::Allow; }
    NavigationDecision on_navigation_response(std::string const&, bool) override { return NavigationDecision::Allow; }
    std::optional<std::filesystem::path> on_download_destination(std::string const&, std::string const&) override { return std::nullopt; }
    void on_download_failed(std::filesystem::path const&, std::string const&) override { }
    bool on_new_window_request(std::string const&) override { return false; }
    void on_page_load(PageLoadEvent, std::string const&) override { }
    void on_web_process_terminated() override { std::fputs("the web process ended\n", stderr); }
    FileChooserRequest on_file_chooser(FileChooserRequest const& asked) override { return asked; }
    PermissionDecision on_media_capture_request(std::string const&, MediaCapture) override { return PermissionDecision::Deny; }
    ScriptDialogAnswer on_script_dialog(ScriptDialogKind) override { return ScriptDialogAnswer::Dismiss; }
    bool on_file_drop(FileDropEvent const&) override { return false; }

private:
    Bridge& m_bridge;
};

void record_report(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    auto& reports = *static_cast<std::vector<nlohmann::json>*>(data);
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    reports.push_back(nlohmann::json::parse(text, nullptr, false));
    g_free(text);
}

// Runs the loop until `done`; false when `seconds` pass first.
bool run_until(std::function<bool()> const& done, int seconds)
{
    gint64 deadline = g_get_monotonic_time() + gint64(seconds) * G_USEC_PER_SEC;
    guint tick = g_timeout_add(50, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    bool reached = false;
    while (!(reached = done()) && g_get_monotonic_time() < deadline)
        g_main_context_iteration(nullptr, TRUE);
    g_source_remove(tick);
    return reached;
}

// This process's resident set, in MB.
double resident_mb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:"))
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

}

int main()
{
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
    auto made = make_gtk_platform();
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        return 1;
    }
    auto platform = std::move(*made);

    bench::BenchHost host(*platform);
    CommandAuthority authority(*product_command_table());
    SecurityPolicy security = product_security_policy();
    Bridge bridge(host, host.poster(), authority, security, "bench-invoke-key-000", platform->os_name());
    BenchClient client(bridge);

    auto opened = bench::open_bench_window(*platform, host, bridge, client, "forged requests");
    if (!opened)
        return 1;
    auto& view = opened->view;
    std::vector<nlohmann::json> reports;
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(dynamic_cast<gtk::WkgWebView&>(*view).native());
    g_signal_connect(content, "script-message-received::bench", G_CALLBACK(record_report), &reports);
    webkit_user_content_manager_register_script_message_handler(content, "bench");

    auto reported = [&](std::size_t from, std::string const& type) {
        return [&reports, from, type] {
            for (std::size_t i = from; i < reports.size(); ++i)
                if (reports[i].is_object() && reports[i].value("type", "") == type)
                    return true;
            return false;
        };
    };
    auto load = [&] {
        auto from = reports.size();
        view->load_url("shell://localhost/forge.html");
        return run_until(reported(from, "ready"), 30);
    };
    if (!load()) {
        std::fputs("the page did not load\n", stderr);
        return 1;
    }
    // Let the first document settle before the baseline is read.
    run_until([] { return false; }, 2);
    double start = resident_mb();
    std::printf("%-34s %10s %10s\n", "", "RSS MB", "vs start");
    std::printf("%-34s %10.1f %10s\n", "start", start, "");
    double peak = start;
    for (int round = 1; round <= rounds; ++round) {
        auto from = reports.size();
        view->evaluate_script("forge(" + std::to_string(requests_per_round) + ")");
        bool arrived = run_until([&] { return client.ipc_requests >= round * requests_per_round; }, 120);
        // Settled or not (a request kept pending never settles), the page reloads.
        bool settled = run_until(reported(from, "settled"), 10);
        if (!load()) {
            std::fputs("the page did not reload\n", stderr);
            return 1;
        }
        run_until([] { return false; }, 1);
        double now = resident_mb();
        peak = std::max(peak, now);
        char label[64];
        std::snprintf(label, sizeof label, "round %d (%s, %s)", round, arrived ? "all sent" : "NOT all sent",
            settled ? "all settled" : "NOT settled");
        std::printf("%-34s %10.1f %+10.1f\n", label, now, now - start);
        std::fflush(stdout);
    }
    std::printf("\n%d requests of 1 MiB; the bound is start + 100 MB: %s\n", rounds * requests_per_round,
        peak - start <= 100 ? "within" : "OVER");

    host.view = nullptr;
    view.reset();
    opened->window->destroy();
    return 0;
}
