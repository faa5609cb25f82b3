#pragma once

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_signal.h"
#include "platform/web_view_options.h"

#include <webkit2/webkit2.h>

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
    void allow_automation();

private:
    void on_download_started(WebKitWebContext*, WebKitDownload*);

    GObjectPtr<WebKitWebContext> m_context;
    std::set<std::string> m_schemes;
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
