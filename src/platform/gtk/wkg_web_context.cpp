#include "platform/gtk/wkg_web_context.h"

#include "platform/gtk/wkg_download.h"
#include "platform/gtk/wkg_scheme.h"

namespace orvelant::gtk {

namespace {

GObjectPtr<WebKitWebsiteDataManager> make_data_manager(WebsiteDataStore const& store)
{
    if (!store.persistent)
        return GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new_ephemeral());
    std::string data = store.directory.string();
    std::string cache = store.cache_directory.string();
    auto manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
    // WebKitGTK keeps cookies in memory unless told where to store them.
    std::string cookies = (store.directory / "cookies.sqlite").string();
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager.get()),
        cookies.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    return manager;
}

}

WkgWebContext::WkgWebContext(WebsiteDataStore const& store)
{
    auto manager = make_data_manager(store);
    m_context = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
    m_signals.connect<&WkgWebContext::on_download_started>(m_context.get(), "download-started", this);
}

void WkgWebContext::add_scheme(std::string const& scheme)
{
    if (!m_schemes.insert(scheme).second)
        return;
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(m_context.get());
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    // The handler finds its client through the requesting web view, so it holds no
    // pointer that could outlive this object.
    webkit_web_context_register_uri_scheme(m_context.get(), scheme.c_str(), &handle_scheme_request, nullptr, nullptr);
}

void WkgWebContext::answer_automation(std::optional<AutomationIdentity> const& identity)
{
    if (m_answering_automation)
        return;
    m_answering_automation = true;
    m_automation = identity;
    webkit_web_context_set_automation_allowed(m_context.get(), TRUE);
    m_signals.connect<&WkgWebContext::on_automation_started>(m_context.get(), "automation-started", this);
}

void WkgWebContext::offer_to_automation(WebKitWebView* view)
{
    m_offered.push_back(view);
}

void WkgWebContext::withdraw_from_automation(WebKitWebView* view)
{
    std::erase(m_offered, view);
}

void WkgWebContext::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session)
{
    m_signals.connect<&WkgWebContext::on_create_web_view>(session, "create-web-view", this);
    if (!m_automation)
        return;
    // Without it the driver refuses a session whose capabilities name a browser.
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, m_automation->name.c_str());
    webkit_application_info_set_version(info, m_automation->major, m_automation->minor, m_automation->micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
}

WebKitWebView* WkgWebContext::on_create_web_view(WebKitAutomationSession*)
{
    // Refused when automation is off (nothing is ever offered), and for a new window or
    // tab once the offered web views are taken.
    if (m_offered.empty())
        return nullptr;
    WebKitWebView* view = m_offered.front();
    m_offered.pop_front();
    return view;
}

void WkgWebContext::on_download_started(WebKitWebContext*, WebKitDownload* download)
{
    watch_download(download);
}

WkgWebContext& WkgWebContextRegistry::context_for(WebViewOptions const& options)
{
    Key key { options.data_directory, options.data_store.persistent, options.data_store.directory };
    auto& context = m_contexts[key];
    if (!context)
        context = std::make_unique<WkgWebContext>(options.data_store);
    return *context;
}

}
