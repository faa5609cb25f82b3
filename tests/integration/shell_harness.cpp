#include "shell_harness.h"

#include "bridge/bridge.h"
#include "config/command_authority.h"
#include "startup/build_context.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/gtk_window.h"
#include "startup/shell_builder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace orvelant::integration {

std::filesystem::path fixture_path(std::string const& name)
{
    return std::filesystem::path(ORVELANT_INTEGRATION_FIXTURES) / name;
}

TestServer::TestServer()
    : m_server(gtk::GObjectPtr<SoupServer>::adopt(soup_server_new(nullptr, nullptr)))
{
    soup_server_add_handler(m_server.get(), nullptr, &TestServer::handle, this, nullptr);
    GError* error = nullptr;
    if (!soup_server_listen_local(m_server.get(), 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
        ADD_FAILURE() << "test server: " << error->message;
        g_error_free(error);
        return;
    }
    GSList* uris = soup_server_get_uris(m_server.get());
    m_base = "http://127.0.0.1:" + std::to_string(g_uri_get_port(static_cast<GUri*>(uris->data)));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

std::string TestServer::url(std::string const& path) const
{
    return m_base + path;
}

void TestServer::route(std::string const& path, std::function<HttpResponse(HttpRequest const&)> handler)
{
    m_routes[path] = std::move(handler);
}

std::vector<HttpRequest> TestServer::requests_for(std::string const& path) const
{
    std::vector<HttpRequest> found;
    for (auto const& request : m_requests) {
        if (request.path == path)
            found.push_back(request);
    }
    return found;
}

void TestServer::handle(SoupServer*, SoupServerMessage* message, char const* path, GHashTable* query, gpointer self)
{
    auto& server = *static_cast<TestServer*>(self);
    HttpRequest request { soup_server_message_get_method(message), path, {} };
    if (query) {
        GHashTableIter iter;
        gpointer key = nullptr;
        gpointer value = nullptr;
        g_hash_table_iter_init(&iter, query);
        while (g_hash_table_iter_next(&iter, &key, &value))
            request.query[static_cast<char const*>(key)] = value ? static_cast<char const*>(value) : "";
    }
    server.m_requests.push_back(request);

    HttpResponse response;
    if (auto route = server.m_routes.find(request.path); route != server.m_routes.end()) {
        response = route->second(request);
    } else if (request.path.starts_with("/beacon/")) {
        response = { 204, "", {}, "" };
    } else {
        std::filesystem::path file = fixture_path(request.path.substr(1));
        if (request.path.size() > 1 && request.path.find("..") == std::string::npos && std::filesystem::is_regular_file(file))
            response.body = read_file(file);
        else
            response = { 404, "text/plain", {}, "not found" };
    }

    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    for (auto const& [name, value] : response.headers)
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    soup_server_message_set_status(message, response.status, nullptr);
    if (response.status != 204) {
        soup_server_message_set_response(message, response.content_type.c_str(), SOUP_MEMORY_COPY,
            response.body.data(), response.body.size());
    }
}

Steps::~Steps()
{
    if (m_source)
        g_source_remove(m_source);
}

Steps& Steps::wait_for(std::string what, std::function<bool()> condition, std::function<std::string()> describe)
{
    m_steps.push_back({ std::move(what), std::move(condition), {}, std::move(describe) });
    return *this;
}

Steps& Steps::then(std::string what, std::function<void()> action)
{
    m_steps.push_back({ std::move(what), {}, std::move(action), {} });
    return *this;
}

void Steps::start(Application& app, std::chrono::seconds timeout)
{
    m_app = &app;
    m_deadline = std::chrono::steady_clock::now() + timeout;
    // Polled rather than signalled: the conditions look at the engine, the X server and
    // the file system alike.
    m_source = g_timeout_add(20, &Steps::tick, this);
}

gboolean Steps::tick(gpointer self)
{
    auto& steps = *static_cast<Steps*>(self);
    while (steps.m_next < steps.m_steps.size()) {
        Step& step = steps.m_steps[steps.m_next];
        if (step.condition && !step.condition()) {
            if (std::chrono::steady_clock::now() < steps.m_deadline)
                return G_SOURCE_CONTINUE;
            std::string message = "timed out waiting for " + step.what;
            if (step.describe)
                message += " (" + step.describe() + ")";
            steps.m_source = 0;
            steps.m_app->fail(message);
            return G_SOURCE_REMOVE;
        }
        ++steps.m_next;
        if (step.action)
            step.action();
    }
    steps.m_source = 0;
    return G_SOURCE_REMOVE;
}

Plugin PageReports::plugin()
{
    return Plugin { "test", { { "report", [this](CommandCall call) {
        auto const* body = std::get_if<JsonBody>(&call.request.body);
        if (!body) {
            call.reply(reply_error("a report is JSON"));
            return;
        }
        auto report = body->value();
        {
            std::lock_guard lock(m_mutex);
            m_reports.push_back(report);
        }
        call.reply(ReplyJson { "null" });
    } } } };
}

ResolvedCommandTable PageReports::granted(ResolvedCommandTable table)
{
    table.allowed[std::string(command)] = { CommandGrant { .windows = { "main" }, .webviews = { "main" }, .context = LocalContext {} } };
    return table;
}

std::vector<nlohmann::json> PageReports::of(std::string const& kind) const
{
    std::lock_guard lock(m_mutex);
    std::vector<nlohmann::json> found;
    for (auto const& each : m_reports) {
        if (each.value("kind", "") == kind)
            found.push_back(each.contains("value") ? each["value"] : nlohmann::json());
    }
    return found;
}

std::string PageReports::describe() const
{
    std::lock_guard lock(m_mutex);
    std::string text;
    for (auto const& each : m_reports)
        text += each.dump() + " ";
    return text.empty() ? "no reports" : text;
}

ShellRun::ShellRun(std::string const& main_window_url)
    : ShellRun(main_window_url, AssetTable {})
{
}

ShellRun::ShellRun(std::string const& main_window_url, AssetTable assets)
    : m_platform(make_gtk_platform().value_or(nullptr))
{
    if (!m_platform) {
        ADD_FAILURE() << "GTK could not open the display";
        return;
    }
    ContextSource source = product_context_source();
    source.main_window_url = main_window_url;
    auto context = build_context(source, std::move(assets));
    if (!context) {
        ADD_FAILURE() << "context: " << context.error();
        return;
    }
    context->authority = std::make_shared<CommandAuthority const>(PageReports::granted(*product_command_table()));
    m_app = std::make_unique<Application>(ShellBuilder::with_invoke_key("integration-key-00000"), std::move(*context),
        *m_platform, [this](Application& app, RunEvent& event) {
            events.push_back(event.kind);
            if (event.kind == RunEventKind::Ready)
                app.bridge().plugins().add(reports.plugin());
            if (event.kind == RunEventKind::Ready && on_ready)
                on_ready(app);
            if (react)
                react(event);
        });
}

ShellRun::~ShellRun()
{
    // The windows go before the backend that made them.
    m_app.reset();
    m_platform.reset();
}

ShellWindow* ShellRun::main_window()
{
    return m_app->windows().find_by_label("main");
}

GtkWindow* ShellRun::main_gtk_window()
{
    ShellWindow* window = main_window();
    if (!window || !window->native_window())
        return nullptr;
    return dynamic_cast<gtk::GtkNativeWindow&>(*window->native_window()).native();
}

void ShellRun::evaluate(std::string script)
{
    if (ShellWindow* window = main_window())
        window->evaluate_script(std::move(script));
    else
        ADD_FAILURE() << "no main window to run script in";
}

std::expected<int, RunError> ShellRun::run(Steps& steps, std::chrono::seconds timeout)
{
    if (!m_app)
        return std::unexpected(RunError { RunFailure::Startup, "the shell was not built" });
    steps.start(*m_app, timeout);
    return m_app->run();
}

std::string describe(std::expected<int, RunError> const& status)
{
    if (status)
        return "exit status " + std::to_string(*status);
    return std::string(status.error().kind == RunFailure::Startup ? "start-up error: " : "fatal: ") + status.error().message;
}

}

namespace orvelant {

void PrintTo(RunEventKind kind, std::ostream* out)
{
    switch (kind) {
    case RunEventKind::Ready:
        *out << "Ready";
        return;
    case RunEventKind::ExitRequested:
        *out << "ExitRequested";
        return;
    case RunEventKind::Exit:
        *out << "Exit";
        return;
    case RunEventKind::Reopen:
        *out << "Reopen";
        return;
    case RunEventKind::CloseRequested:
        *out << "CloseRequested";
        return;
    }
    *out << "RunEventKind " << static_cast<int>(kind);
}

void PrintTo(PhysicalSize const& size, std::ostream* out)
{
    *out << size.width << "x" << size.height;
}

void PrintTo(PhysicalPosition const& position, std::ostream* out)
{
    *out << position.x << "," << position.y;
}

}
