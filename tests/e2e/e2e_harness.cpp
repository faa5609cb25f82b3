#include "e2e_harness.h"

#include "platform/gtk/gtk_platform.h"
#include "platform/web_view_options.h"
#include "platform/window_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace orvelant::e2e {

namespace {

// Stamps every document before its own scripts run, and reports the document.
constexpr char init_script[] = R"js(
window.__order = ['init'];
window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({ type: 'document', url: location.href }));
)js";

class Environment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        auto platform = make_gtk_platform();
        ASSERT_TRUE(platform) << platform.error();
        m_platform = std::move(*platform);
    }

    void TearDown() override
    {
        if (m_shared) {
            m_shared->view.reset();
            if (m_shared->window)
                m_shared->window->destroy();
            m_shared.reset();
        }
        m_platform.reset();
    }

    Platform& platform() { return *m_platform; }

    SharedWebView& shared()
    {
        if (!m_shared)
            m_shared = create_shared();
        return *m_shared;
    }

private:
    std::unique_ptr<SharedWebView> create_shared()
    {
        auto shared = std::make_unique<SharedWebView>();
        WindowOptions window_options;
        window_options.label = "shared";
        window_options.title = "Orvelant web view";
        window_options.inner_size = { 800, 600 };
        window_options.position = LogicalPosition { 0, 0 };
        auto window = m_platform->create_window(1000, window_options, shared->window_sink);
        EXPECT_TRUE(window) << window.error();
        shared->window = std::move(*window);

        WebViewOptions options;
        options.label = "shared";
        options.url = "about:blank";
        options.data_store.persistent = false;
        options.custom_schemes = { "shell", "ipc" };
        options.script_message_handler = "ipc";
        options.initialization_scripts = { init_script };
        options.tls_errors_ignored_host = "127.0.0.1";
        auto view = m_platform->create_web_view(*shared->window, options, shared->client);
        EXPECT_TRUE(view) << view.error();
        shared->view = std::move(*view);
        // As the shell does: the page has the keyboard from the start.
        shared->view->focus();
        return shared;
    }

    std::unique_ptr<Platform> m_platform;
    std::unique_ptr<SharedWebView> m_shared;
};

Environment* environment = static_cast<Environment*>(::testing::AddGlobalTestEnvironment(new Environment));

}

Platform& platform()
{
    return environment->platform();
}

RecordingMenuSink& menu_sink()
{
    static RecordingMenuSink sink;
    return sink;
}

SharedWebView& shared_web_view()
{
    return environment->shared();
}

std::filesystem::path fixture_path(std::string const& name)
{
    return std::filesystem::path(ORVELANT_E2E_FIXTURES) / name;
}

void FakeWebViewClient::on_scheme_request(std::string const& scheme, SchemeRequest request, SchemeResponder responder)
{
    scheme_requests.emplace_back(scheme, request);
    if (hold_scheme_requests) {
        held_responders.push_back(std::move(responder));
        return;
    }
    responder.respond(answer(request));
}

SchemeResponse FakeWebViewClient::answer(SchemeRequest const& request)
{
    gtk::GUniquePtr<GUri, g_uri_unref> uri(g_uri_parse(request.url.c_str(), G_URI_FLAGS_NONE, nullptr));
    std::string path = uri ? g_uri_get_path(uri.get()) : "";
    if (auto route = scheme_routes.find(path); route != scheme_routes.end())
        return route->second(request);
    std::filesystem::path file = fixture_path(path.empty() ? "" : path.substr(1));
    if (path.size() <= 1 || !std::filesystem::is_regular_file(file))
        return { 404, { { "Content-Type", "text/plain" } }, "not found" };
    return { 200, { { "Content-Type", "text/html" } }, read_file(file) };
}

void FakeWebViewClient::on_script_message(std::string_view body, std::string const& page_url)
{
    auto parsed = nlohmann::json::parse(body, nullptr, false);
    messages.push_back({ parsed.is_discarded() ? nlohmann::json(body) : parsed, page_url, std::string(body) });
}

NavigationDecision FakeWebViewClient::on_navigation_action(std::string const& url, bool download_requested)
{
    navigation_actions.push_back(url);
    return download_requested ? NavigationDecision::Download : NavigationDecision::Allow;
}

NavigationDecision FakeWebViewClient::on_navigation_response(std::string const& url, bool can_show_mime_type)
{
    navigation_responses.emplace_back(url, can_show_mime_type);
    return can_show_mime_type ? NavigationDecision::Allow : NavigationDecision::Download;
}

std::optional<std::filesystem::path> FakeWebViewClient::on_download_destination(
    std::string const& source_url, std::string const& suggested_name)
{
    download_requests.emplace_back(source_url, suggested_name);
    return download_destination;
}

bool FakeWebViewClient::on_new_window_request(std::string const& url)
{
    new_window_requests.push_back(url);
    return false;
}

void FakeWebViewClient::on_page_load(PageLoadEvent event, std::string const& url)
{
    page_loads.emplace_back(event, url);
}

ScriptDialogAnswer FakeWebViewClient::on_script_dialog(ScriptDialogKind kind)
{
    script_dialogs.push_back(kind);
    return kind == ScriptDialogKind::BeforeUnloadConfirm ? ScriptDialogAnswer::Confirm : ScriptDialogAnswer::Dismiss;
}

std::optional<ScriptMessage> FakeWebViewClient::wait_for_message(std::string const& type, std::size_t from)
{
    std::optional<ScriptMessage> found;
    run_until([&] {
        for (std::size_t index = from; index < messages.size(); ++index) {
            auto const& body = messages[index].body;
            if (body.is_object() && body.value("type", "") == type) {
                found = messages[index];
                return true;
            }
        }
        return false;
    });
    return found;
}

LoopbackServer::LoopbackServer(Scheme scheme)
{
    GError* error = nullptr;
    if (scheme == Scheme::Https) {
        GTlsCertificate* certificate = g_tls_certificate_new_from_files(
            fixture_path("loopback-cert.pem").c_str(), fixture_path("loopback-key.pem").c_str(), &error);
        if (!certificate)
            ADD_FAILURE() << "loopback certificate: " << error->message;
        m_server = gtk::GObjectPtr<SoupServer>::adopt(soup_server_new("tls-certificate", certificate, nullptr));
        if (certificate)
            g_object_unref(certificate);
    } else {
        m_server = gtk::GObjectPtr<SoupServer>::adopt(soup_server_new(nullptr, nullptr));
    }
    soup_server_add_handler(m_server.get(), nullptr, &LoopbackServer::handle, this, nullptr);
    unsigned options = SOUP_SERVER_LISTEN_IPV4_ONLY | (scheme == Scheme::Https ? SOUP_SERVER_LISTEN_HTTPS : 0);
    if (!soup_server_listen_local(m_server.get(), 0, SoupServerListenOptions(options), &error)) {
        ADD_FAILURE() << "loopback server: " << error->message;
        g_error_free(error);
        return;
    }
    GSList* uris = soup_server_get_uris(m_server.get());
    auto* uri = static_cast<GUri*>(uris->data);
    m_base = std::string(scheme == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(g_uri_get_port(uri));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

std::string LoopbackServer::url(std::string const& path) const
{
    return m_base + path;
}

void LoopbackServer::serve(std::string const& path, std::string content_type, std::string body)
{
    m_resources[path] = { std::move(content_type), std::move(body) };
}

void LoopbackServer::handle(SoupServer*, SoupServerMessage* message, char const* path, GHashTable*, gpointer self)
{
    auto& resources = static_cast<LoopbackServer*>(self)->m_resources;
    auto found = resources.find(path);
    if (found == resources.end()) {
        soup_server_message_set_status(message, 404, nullptr);
        return;
    }
    soup_server_message_set_status(message, 200, nullptr);
    soup_server_message_set_response(message, found->second.content_type.c_str(), SOUP_MEMORY_COPY,
        found->second.body.data(), found->second.body.size());
}

bool SharedWebView::load(std::string const& url)
{
    std::size_t from = client.messages.size();
    view->load_url(url);
    return client.wait_for_message("document", from).has_value();
}

}
