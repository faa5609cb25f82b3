#pragma once

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_signal.h"
#include "platform/gtk/gtk_timeout.h"
#include "platform/gtk/wkg_file_drop.h"
#include "platform/gtk/wkg_mouse_buttons.h"
#include "platform/gtk/wkg_scheme.h"
#include "platform/native_web_view.h"
#include "platform/web_view_client.h"

#include <webkit2/webkit2.h>

#include <expected>
#include <memory>
#include <optional>
#include <string>

namespace orvelant {
struct WebViewOptions;
}

namespace orvelant::gtk {

class WkgWebContext;

// A WebKitWebView inside a window's content slot. Engine signals become calls on the
// WebViewClient; the client's answers become the engine's decisions.
class WkgWebView final : public NativeWebView {
public:
    static std::expected<std::unique_ptr<WkgWebView>, std::string> create(
        GtkContainer* slot, WkgWebContext&, WebViewOptions const&, WebViewClient&);
    ~WkgWebView() override;

    // The object behind an engine web view, if it is one of ours and still alive.
    static WkgWebView* from(WebKitWebView*);

    WebViewClient& client() const { return m_client; }
    WebKitWebView* native() const { return m_view.get(); }
    std::weak_ptr<WebViewLifetime const> lifetime() const { return m_lifetime; }

    void load_url(std::string const& url) override;
    void evaluate_script(std::string const& script) override;
    void reload() override;
    void load_alternate_html(std::string const& html, std::string const& url) override;
    void set_retry_timer(std::optional<std::chrono::milliseconds> delay) override;
    void open_externally(std::string const& url) override;
    std::string url() const override;
    void editing_command(EditingCommand) override;
    void focus() override;
    PhysicalPosition position() const override;
    PhysicalSize size() const override;

private:
    WkgWebView(GObjectPtr<WebKitWebView>, WkgWebContext&, WebViewOptions const&, WebViewClient&);
    void connect_signals(WebViewOptions const&);

    // Navigation and page lifecycle (wkg_web_view_policy.cpp).
    gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType);
    GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*);
    void on_load_changed(WebKitWebView*, WebKitLoadEvent);
    void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason);
    gboolean on_load_failed_with_tls_errors(WebKitWebView*, gchar* failing_uri, GTlsCertificate*, GTlsCertificateFlags);

    // Failed loads and what may bring them back (wkg_load_failure.cpp).
    gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* failing_uri, GError*);
    void on_network_changed(GNetworkMonitor*, gboolean available);
    static gboolean retry_timer_ran_out(gpointer self);

    // Requests for the user (wkg_web_view_ui.cpp).
    gboolean on_run_file_chooser(WebKitWebView*, WebKitFileChooserRequest*);
    gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest*);
    gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog*);
    gboolean on_print(WebKitWebView*, WebKitPrintOperation*);

    void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult*);

    GObjectPtr<WebKitWebView> m_view;
    WkgWebContext& m_context;
    WebViewClient& m_client;
    std::optional<std::string> m_tls_errors_ignored_host;
    std::unique_ptr<WkgFileDrop> m_file_drop;
    std::unique_ptr<WkgMouseButtons> m_mouse_buttons;
    TimeoutSource m_retry_timer;
    SignalConnections m_signals;
    std::shared_ptr<WebViewLifetime const> m_lifetime { std::make_shared<WebViewLifetime const>() };
};

}
