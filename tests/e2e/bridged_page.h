#pragma once

#include "e2e_harness.h"

#include "bridge/bridge.h"
#include "bridge/no_windows.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A real page wired to a real Bridge: what the bridge and command tests share. Each test
// brings its own BridgeHost, which decides what the commands can reach.
namespace orvelant::e2e {

// The host of one web view, labelled "main" in window "main", on the GTK loop: what a
// Bridge needs from the application when nothing else is there, and its way onto the loop.
class OneViewHost : public BridgeHost, public LoopPoster {
public:
    explicit OneViewHost(WebViewId id)
        : m_id(id)
    {
    }

    // Set while the web view exists; until then and afterwards the host knows none.
    NativeWebView* view { nullptr };

    // This host as the bridge's way onto the loop; it outlives the bridge.
    std::shared_ptr<LoopPoster> poster() { return { std::shared_ptr<void>(), this }; }

    void post(std::function<void()>) override;
    bool on_main_thread() const override;
    std::optional<WebViewLabels> labels(WebViewId) const override;
    bool evaluate_script(WebViewId, std::string script) override;
    WindowAccess& window_access() override { return m_nothing; }
    MenuHost& menus() override { return m_nothing; }

protected:
    WebViewId m_id;

private:
    NoWindows m_nothing;
};

// Sends the "ipc" requests and script messages of web view `id` to the bridge; pages
// come from the fixtures, and "/bridge-no-fetch.html" is the bridge fixture under a
// policy that forbids fetch, so that calls take the message route.
class BridgedClient final : public FakeWebViewClient {
public:
    BridgedClient(Bridge&, WebViewId);

    void on_scheme_request(std::string const& scheme, SchemeRequest, SchemeResponder) override;
    void on_script_message(std::string_view body, std::string const& page_url) override;

    std::vector<SchemeRequest> ipc_requests;

private:
    Bridge& m_bridge;
    WebViewId m_id;
};

// A 640 x 480 window labelled "main" and its web view "main", with the bridge's page
// scripts, the "shell" and "ipc" schemes and the "ipc" message handler.
struct BridgedWindow {
    RecordingWindowSink window_sink;
    std::unique_ptr<NativeWindow> window;
    std::unique_ptr<NativeWebView> view;

    // `trusted_tls_host`: a host whose certificate errors the web view ignores (the
    // loopback test server's).
    BridgedWindow(WindowId, std::string const& title, Bridge&, BridgedClient&, std::optional<std::string> trusted_tls_host = std::nullopt);
    ~BridgedWindow();
    BridgedWindow(BridgedWindow const&) = delete;
    BridgedWindow& operator=(BridgedWindow const&) = delete;

    // Loads `url` and waits for the page's "ready" report naming it.
    bool load(BridgedClient&, std::string const& url);
};

}
