#pragma once

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_signal.h"
#include "platform/web_view_options.h"

#include <webkit2/webkit2.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace orvelant::gtk {

// One WebKit web context: its website data store, its custom schemes and its downloads.
// Web views that keep their data in the same place share it.
class WkgWebContext {
public:
    explicit WkgWebContext(WebsiteDataStore const&);
    WkgWebContext(WkgWebContext const&) = delete;
    WkgWebContext& operator=(WkgWebContext const&) = delete;

    WebKitWebContext* native() const { return m_context.get(); }

    // Routes `scheme` to the WebViewClient of whichever web view asks; registers it with
    // the engine the first time, as secure (no mixed-content block from HTTPS pages) and
    // CORS-enabled (fetchable cross-origin).
    void add_scheme(std::string const& scheme);

    // Answers the sessions WebDriver drivers start through this context's engine. With an
    // identity (automation switched on) each session is told who the application is and,
    // when it asks for a browsing context, gets the oldest web view offered below that no
    // session has had: the application's windows are its own, not the driver's to create.
    // Without one every session is refused at once, rather than left waiting for an
    // answer that never comes.
    void answer_automation(std::optional<AutomationIdentity> const&);
    // A web view created controlled by automation; withdrawn before it is destroyed.
    void offer_to_automation(WebKitWebView*);
    void withdraw_from_automation(WebKitWebView*);

private:
    void on_download_started(WebKitWebContext*, WebKitDownload*);
    void on_automation_started(WebKitWebContext*, WebKitAutomationSession*);
    WebKitWebView* on_create_web_view(WebKitAutomationSession*);

    GObjectPtr<WebKitWebContext> m_context;
    std::set<std::string> m_schemes;
    bool m_answering_automation { false };
    std::optional<AutomationIdentity> m_automation;
    // Not owned: each entry is withdrawn by its web view before it goes.
    std::deque<WebKitWebView*> m_offered;
    SignalConnections m_signals;
};

class WkgWebContextRegistry {
public:
    WkgWebContext& context_for(WebViewOptions const&);

private:
    using Key = std::tuple<std::optional<std::filesystem::path>, bool, std::filesystem::path>;
    std::map<Key, std::unique_ptr<WkgWebContext>> m_contexts;
};

}
