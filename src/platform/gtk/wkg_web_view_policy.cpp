#include "platform/gtk/wkg_web_context.h"
#include "platform/gtk/wkg_web_view.h"

namespace orvelant::gtk {

namespace {

void apply(WebKitPolicyDecision* decision, NavigationDecision answer)
{
    switch (answer) {
    case NavigationDecision::Allow:
        webkit_policy_decision_use(decision);
        return;
    case NavigationDecision::Cancel:
        webkit_policy_decision_ignore(decision);
        return;
    case NavigationDecision::Download:
        webkit_policy_decision_download(decision);
        return;
    }
}

std::string request_uri(WebKitURIRequest* request)
{
    char const* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    return uri ? uri : "";
}

}

gboolean WkgWebView::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type)
{
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        WebKitNavigationAction* action
            = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        // WebKitGTK does not tell whether the link carried a download attribute.
        NavigationAction asked {
            .url = request_uri(webkit_navigation_action_get_request(action)),
            .download_requested = false,
            .user_gesture = webkit_navigation_action_is_user_gesture(action) != FALSE,
        };
        apply(decision, m_client.on_navigation(asked));
        return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
        auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        WebKitURIResponse* response = webkit_response_policy_decision_get_response(response_decision);
        char const* uri = webkit_uri_response_get_uri(response);
        apply(decision, m_client.on_navigation_response(uri ? uri : "",
            webkit_response_policy_decision_is_mime_type_supported(response_decision)));
        return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        // Let the engine go on to `create`, where the client is asked.
        return FALSE;
    }
    return FALSE;
}

GtkWidget* WkgWebView::on_create(WebKitWebView*, WebKitNavigationAction* action)
{
    // The engine only ever gets no view back: whatever the client opens for the request,
    // it opens by its own means.
    m_client.on_new_window_request(request_uri(webkit_navigation_action_get_request(action)));
    return nullptr;
}

void WkgWebView::on_load_changed(WebKitWebView*, WebKitLoadEvent event)
{
    if (event == WEBKIT_LOAD_COMMITTED)
        m_client.on_page_load(PageLoadEvent::Started, url());
    else if (event == WEBKIT_LOAD_FINISHED)
        m_client.on_page_load(PageLoadEvent::Finished, url());
}

void WkgWebView::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason)
{
    m_client.on_web_process_terminated();
}

gboolean WkgWebView::on_load_failed_with_tls_errors(
    WebKitWebView* view, gchar* failing_uri, GTlsCertificate* certificate, GTlsCertificateFlags)
{
    if (!m_tls_errors_ignored_host)
        return FALSE;
    GUniquePtr<GUri, g_uri_unref> uri(g_uri_parse(failing_uri, G_URI_FLAGS_NONE, nullptr));
    char const* host = uri ? g_uri_get_host(uri.get()) : nullptr;
    if (!host || host != *m_tls_errors_ignored_host)
        return FALSE;
    webkit_web_context_allow_tls_certificate_for_host(m_context.native(), certificate, host);
    webkit_web_view_load_uri(view, failing_uri);
    return TRUE;
}

}
