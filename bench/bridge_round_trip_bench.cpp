// Invoke round trips in the real engine, beside the engine's own floor measured in the
// same page and the same run: over the scheme route a bare custom-scheme echo with a
// trivial handler, over the message route a bare posted message answered by one
// evaluated script. A real command (`plugin:app|version`) is timed beside the bridge's
// own bare echo of an empty object, which is everything that command costs but its work.
// "ipc fetch only" sends the bridge's request by hand, without the page's invoke: what
// the native side and the request's shape cost apart from the page script. The page times every call (bench/round_trip.html); this program
// wires a real Bridge to a real web view, registers the floors straight on the engine
// and prints the medians. Needs a display: scripts/bench.sh starts Xvfb when there is none.
//
//   bridge_round_trip_bench [--quick]     (--quick: three samples a case, for profiling)

#include "bench_page.h"
#include "bridge/bridge.h"
#include "bridge/core_plugins.h"
#include "bridge/no_windows.h"
#include "bridge/page_scripts.h"
#include "startup/build_context.h"
#include "config/command_authority.h"
#include "config/command_table.h"
#include "config/security_policy.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/wkg_scheme.h"
#include "platform/gtk/wkg_web_view.h"
#include "platform/web_view_options.h"
#include "platform/window_options.h"

#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <map>
#include <sstream>

#include <unistd.h>

namespace {

using namespace orvelant;

using bench::bench_id;
std::string const invoke_key = "bench-invoke-key-000";

std::string read_page()
{
    std::ifstream in(ORVELANT_BENCH_PAGE, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// The product's grants, and the echo command granted as the product grants its own to
// local pages of window main.
ResolvedCommandTable echo_table()
{
    ResolvedCommandTable table = *product_command_table();
    for (char const* command : { "plugin:bench|echo", "plugin:bench|echo_values" })
        table.allowed[command] = { CommandGrant { .windows = { "main" }, .webviews = { "main" }, .context = LocalContext {} } };
    return table;
}

// `echo` answers with what it was sent, as it came: the bridge's own cost. `echo_values`
// reads its arguments as JSON values and writes them back, as a command that uses all of
// its arguments does: what reading them costs on top.
Plugin echo_plugin()
{
    return Plugin { "bench", {
        { "echo", [](CommandCall call) {
            if (auto* bytes = std::get_if<RawBytes>(&call.request.body))
                call.reply(std::move(*bytes));
            else
                call.reply(ReplyJson { std::get<JsonBody>(call.request.body).text() });
        } },
        { "echo_values", [](CommandCall call) {
            call.reply(ReplyJson { std::get<JsonBody>(call.request.body).value().dump() });
        } },
    } };
}

// Pages under "shell", the bridge under "ipc" and the message handler.
class BenchClient final : public WebViewClient {
public:
    explicit BenchClient(Bridge& bridge)
        : m_bridge(bridge)
        , m_page(read_page())
    {
    }

    void on_scheme_request(std::string const& scheme, SchemeRequest request, SchemeResponder responder) override
    {
        if (scheme == "ipc") {
            m_bridge.handle_ipc_request(bench_id, std::move(request), std::move(responder));
            return;
        }
        SchemeResponse page { 200, { { "Content-Type", "text/html" } }, m_page };
        // The message route is taken after the scheme route fails once; a policy that
        // forbids fetch makes it fail.
        if (request.url.ends_with("/message.html"))
            page.headers.emplace_back("Content-Security-Policy", "connect-src 'none'");
        responder.respond(std::move(page));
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
    std::string m_page;
};

// The floors talk to the engine directly: nothing of the shell runs in them but the
// reading of the body, which is the shell's own so that both sides copy it alike.
void floor_scheme_echo(WebKitURISchemeRequest* request, gpointer)
{
    GInputStream* body_stream = webkit_uri_scheme_request_get_http_body(request);
    auto* body = new std::string(gtk::read_scheme_body(body_stream));
    if (body_stream)
        g_object_unref(body_stream);
    SoupMessageHeaders* request_headers = webkit_uri_scheme_request_get_http_headers(request);
    char const* type = request_headers ? soup_message_headers_get_one(request_headers, "Content-Type") : nullptr;
    std::string content_type = type ? type : "application/octet-stream";

    GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(), [](gpointer owned) { delete static_cast<std::string*>(owned); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", content_type.c_str());
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
    webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// What the page reports, and the processor clock it asks to be read.
struct PageReports {
    WebKitWebView* view { nullptr };
    std::vector<nlohmann::json> reports;
    double started_ms { 0 };
    // Answers the message floor has given.
    unsigned floor_calls { 0 };
};

void floor_message_echo(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    auto& page = *static_cast<PageReports*>(data);
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    // Each answer names its call, as the bridge's names a callback: the engine caches the
    // compiled code of a script it has seen, and the same text every time (the bench sends
    // one payload over and over) would be compiled once, which no answer to real calls is.
    std::string script = "window.__floorReply(" + std::to_string(++page.floor_calls) + ", ";
    std::size_t length = std::strlen(text);
    script.reserve(script.size() + length + 1);
    script.append(text, length);
    script += ')';
    g_free(text);
    webkit_web_view_evaluate_javascript(page.view, script.data(), static_cast<gssize>(script.size()),
        nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Processor time, in milliseconds, spent so far by this process and every process it
// started (the engine's web and network processes), counted across all their threads.
double processor_ms()
{
    std::map<int, std::vector<int>> children;
    std::map<int, double> ticks;
    for (auto const& entry : std::filesystem::directory_iterator("/proc")) {
        auto name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
            continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), {});
        auto close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string state;
        int parent = 0;
        fields >> state >> parent;
        std::string skip;
        for (int field = 5; field < 14; ++field)
            fields >> skip;
        double user = 0, system = 0;
        fields >> user >> system;
        int pid = std::stoi(name);
        children[parent].push_back(pid);
        ticks[pid] = user + system;
    }
    double total = 0;
    std::vector<int> pending { getpid() };
    while (!pending.empty()) {
        int pid = pending.back();
        pending.pop_back();
        total += ticks[pid];
        for (int child : children[pid])
            pending.push_back(child);
    }
    return total * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void record_report(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    auto& page = *static_cast<PageReports*>(data);
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    auto report = nlohmann::json::parse(text, nullptr, false);
    g_free(text);
    if (report.is_object() && report.value("type", "") == "mark") {
        double now = processor_ms();
        double spent = report.value("what", "") == "start" ? 0 : now - page.started_ms;
        page.started_ms = now;
        std::string script = "window.__markDone(" + std::to_string(spent) + ")";
        webkit_web_view_evaluate_javascript(page.view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
            nullptr, nullptr, nullptr);
        return;
    }
    page.reports.push_back(std::move(report));
}

void install_floors(WebKitWebView* view, PageReports& reports)
{
    WebKitWebContext* context = webkit_web_view_get_context(view);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "floor");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "floor");
    webkit_web_context_register_uri_scheme(context, "floor", &floor_scheme_echo, nullptr, nullptr);

    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    g_signal_connect(content, "script-message-received::floor", G_CALLBACK(floor_message_echo), &reports);
    webkit_user_content_manager_register_script_message_handler(content, "floor");
    g_signal_connect(content, "script-message-received::bench", G_CALLBACK(record_report), &reports);
    webkit_user_content_manager_register_script_message_handler(content, "bench");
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

struct Case {
    char const* name;
    char const* payload;
    // 0: measured, with no target of its own.
    double target;
    int warmup;
    int samples;
    // Calls per sample: the page's clock has a resolution of one millisecond. A sample of
    // a hundred half-millisecond calls reads to 10 µs, 2% of a call; twenty read to 50 µs,
    // which is a step of 11% in the ratio, too coarse to judge a target of 1.10x.
    int batch;
};

struct Route {
    char const* name;
    // The page's route that calls the bridge: "bridge" (the echo) or "app" (app|version).
    char const* bridge;
    char const* page;
    char const* floor;
    char const* floor_name;
    std::vector<Case> cases;
};

}

int main(int argc, char** argv)
{
    bool quick = argc > 1 && std::string_view(argv[1]) == "--quick";
    // Without compositing the first paint comes at once instead of up to a second late.
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
    auto made = make_gtk_platform();
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        return 1;
    }
    auto platform = std::move(*made);

    bench::BenchHost host(*platform);
    CommandAuthority authority(echo_table());
    SecurityPolicy security = product_security_policy();
    Bridge bridge(host, host.poster(), authority, security, invoke_key, platform->os_name());
    bridge.plugins().add(echo_plugin());
    auto context = build_context(product_context_source(), AssetTable {});
    if (!context) {
        std::fprintf(stderr, "no application context: %s\n", context.error().c_str());
        return 1;
    }
    bridge.plugins().add(make_app_plugin({ bridge, *context }));
    BenchClient client(bridge);

    auto opened = bench::open_bench_window(*platform, host, bridge, client, "round trips");
    if (!opened)
        return 1;
    auto& view = opened->view;
    PageReports page;
    page.view = dynamic_cast<gtk::WkgWebView&>(*view).native();
    install_floors(page.view, page);
    auto& reports = page.reports;

    // --quick keeps every case but takes three samples of it.
    auto samples = [quick](int full) { return quick ? 3 : full; };
    std::vector<Route> routes {
        { "scheme", "bridge", "shell://localhost/scheme.html", "scheme", "custom-scheme echo", {
            { "small JSON", "small", 1.10, 20, samples(31), 100 },
            { "100 KiB JSON", "json100k", 1.25, 5, samples(31), 4 },
            { "1 MiB bytes", "bytes1m", 1.25, 3, samples(21), 1 },
        } },
        { "message", "bridge", "shell://localhost/message.html", "message", "post-message echo", {
            // The fallback route has size targets only; its small calls are timed all the same.
            { "small JSON", "small", 0, 20, samples(31), 100 },
            { "100 KiB JSON", "json100k", 1.25, 3, samples(21), 2 },
            { "1 MiB bytes", "bytes1m", 1.25, 1, samples(5), 1 },
        } },
        { "scheme", "values", "shell://localhost/scheme.html", "scheme", "custom-scheme echo", {
            { "100 KiB values", "json100k", 0, 5, samples(31), 4 },
        } },
        { "scheme", "ipcFetch", "shell://localhost/scheme.html", "scheme", "custom-scheme echo", {
            { "ipc fetch only", "small", 0, 20, samples(31), 100 },
        } },
        { "scheme", "app", "shell://localhost/scheme.html", "echo", "bridge bare echo", {
            { "app|version", "empty", 1.10, 20, samples(31), 100 },
        } },
    };

    auto has_report = [&](std::size_t from, std::string const& type) {
        return [&reports, from, type] {
            for (std::size_t i = from; i < reports.size(); ++i)
                if (reports[i].is_object() && reports[i].value("type", "") == type)
                    return true;
            return false;
        };
    };
    auto last_of = [&](std::string const& type) {
        for (auto it = reports.rbegin(); it != reports.rend(); ++it)
            if (it->is_object() && it->value("type", "") == type)
                return *it;
        return nlohmann::json();
    };

    std::printf("Medians of the page's wall-clock time per call, and processor time per call summed over\n"
                "the shell's and the engine's processes (steadier on a busy machine).\n\n");
    std::printf("%-8s %-13s %-19s %10s %10s %6s %10s %10s %6s %7s\n", "route", "payload", "floor", "bridge ms", "floor ms",
        "ratio", "bridge cpu", "floor cpu", "ratio", "target");
    bool all_ran = true;
    for (auto const& route : routes) {
        auto from = reports.size();
        view->load_url(route.page);
        if (!run_until(has_report(from, "ready"), 30)) {
            std::fprintf(stderr, "%s did not load\n", route.page);
            return 1;
        }
        for (auto const& bench_case : route.cases) {
            from = reports.size();
            std::ostringstream call;
            call << "runCase(" << nlohmann::json(bench_case.name) << ", '" << bench_case.payload << "', '" << route.bridge << "', '"
                 << route.floor << "', " << (quick ? 1 : bench_case.warmup) << ", " << bench_case.samples << ", " << bench_case.batch << ")";
            view->evaluate_script(call.str());
            if (!run_until(has_report(from, "case"), 900)) {
                std::fprintf(stderr, "%s / %s did not finish\n", route.name, bench_case.name);
                return 1;
            }
            auto result = last_of("case");
            if (result.contains("failure")) {
                std::fprintf(stderr, "%s / %s: %s\n", route.name, bench_case.name, result["failure"].get<std::string>().c_str());
                all_ran = false;
                continue;
            }
            double bridge_ms = result["bridge"].get<double>();
            double floor_ms = result["floor"].get<double>();
            double bridge_cpu = result["cpu"]["bridge"].get<double>();
            double floor_cpu = result["cpu"]["floor"].get<double>();
            double ratio = floor_ms > 0 ? bridge_ms / floor_ms : 0;
            double cpu_ratio = floor_cpu > 0 ? bridge_cpu / floor_cpu : 0;
            std::printf("%-8s %-13s %-19s %10.3f %10.3f %5.2fx %10.3f %10.3f %5.2fx", route.name, bench_case.name,
                route.floor_name, bridge_ms, floor_ms, ratio, bridge_cpu, floor_cpu, cpu_ratio);
            if (bench_case.target > 0)
                std::printf(" %6.2fx%s\n", bench_case.target, std::max(ratio, cpu_ratio) > bench_case.target ? "  over" : "");
            else
                std::printf("       -\n");
            std::fflush(stdout);
        }
    }

    host.view = nullptr;
    view.reset();
    opened->window->destroy();
    return all_ran ? 0 : 1;
}
