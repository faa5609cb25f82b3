#include "bridged_page.h"

#include "bridge/page_scripts.h"
#include "platform/web_view_options.h"
#include "platform/window_options.h"

#include <gtest/gtest.h>

namespace orvelant::e2e {

void OneViewHost::post(std::function<void()> task)
{
    platform().loop().post(std::move(task));
}

bool OneViewHost::on_main_thread() const
{
    return platform().loop().is_loop_thread();
}

std::optional<WebViewLabels> OneViewHost::labels(WebViewId id) const
{
    if (!view || id != m_id)
        return std::nullopt;
    return WebViewLabels { "main", "main" };
}

bool OneViewHost::evaluate_script(WebViewId, std::string script)
{
    if (!view)
        return false;
    view->evaluate_script(script);
    return true;
}

BridgedClient::BridgedClient(Bridge& bridge, WebViewId id)
    : m_bridge(bridge)
    , m_id(id)
{
    scheme_routes["/bridge-no-fetch.html"] = [](SchemeRequest const&) {
        return SchemeResponse { 200, { { "Content-Type", "text/html" }, { "Content-Security-Policy", "connect-src 'none'" } },
            read_file(fixture_path("bridge.html")) };
    };
}

void BridgedClient::on_scheme_request(std::string const& scheme, SchemeRequest request, SchemeResponder responder)
{
    if (scheme != "ipc") {
        FakeWebViewClient::on_scheme_request(scheme, std::move(request), std::move(responder));
        return;
    }
    ipc_requests.push_back(request);
    m_bridge.handle_ipc_request(m_id, std::move(request), std::move(responder));
}

void BridgedClient::on_script_message(std::string_view body, std::string const& page_url)
{
    FakeWebViewClient::on_script_message(body, page_url);
    m_bridge.handle_script_message(m_id, body, page_url);
}

BridgedWindow::BridgedWindow(WindowId id, std::string const& title, Bridge& bridge, BridgedClient& client, std::optional<std::string> trusted_tls_host)
{
    WindowOptions window_options;
    window_options.label = "main";
    window_options.title = title;
    window_options.inner_size = { 640, 480 };
    auto made = platform().create_window(id, window_options, window_sink);
    EXPECT_TRUE(made) << made.error();
    if (!made)
        return;
    window = std::move(*made);

    WebViewOptions options;
    options.label = "main";
    options.url = "about:blank";
    options.data_store.persistent = false;
    options.custom_schemes = { "shell", "ipc" };
    options.script_message_handler = "ipc";
    options.tls_errors_ignored_host = std::move(trusted_tls_host);
    options.initialization_scripts = bridge.page_scripts({ .window_label = "main", .web_view_label = "main" });
    auto web_view = platform().create_web_view(*window, options, client);
    EXPECT_TRUE(web_view) << web_view.error();
    if (web_view)
        view = std::move(*web_view);
}

BridgedWindow::~BridgedWindow()
{
    view.reset();
    if (window)
        window->destroy();
}

bool BridgedWindow::load(BridgedClient& client, std::string const& url)
{
    auto from = client.messages.size();
    view->load_url(url);
    auto ready = client.wait_for_message("ready", from);
    return ready && ready->body.value("url", "") == url;
}

}
