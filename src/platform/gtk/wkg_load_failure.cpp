#include "platform/gtk/wkg_web_view.h"

namespace orvelant::gtk {

namespace {

LoadErrorKind io_error_kind(int code)
{
    switch (code) {
    case G_IO_ERROR_NETWORK_UNREACHABLE:
        return LoadErrorKind::Offline;
    case G_IO_ERROR_HOST_NOT_FOUND:
        return LoadErrorKind::HostNotFound;
    case G_IO_ERROR_CONNECTION_REFUSED:
        return LoadErrorKind::Refused;
    case G_IO_ERROR_CONNECTION_CLOSED:
    case G_IO_ERROR_NOT_CONNECTED:
        return LoadErrorKind::Reset;
    case G_IO_ERROR_TIMED_OUT:
        return LoadErrorKind::TimedOut;
    case G_IO_ERROR_HOST_UNREACHABLE:
    case G_IO_ERROR_PROXY_FAILED:
    case G_IO_ERROR_PROXY_AUTH_FAILED:
    case G_IO_ERROR_PROXY_NEED_AUTH:
    case G_IO_ERROR_PROXY_NOT_ALLOWED:
        return LoadErrorKind::Unreachable;
    case G_IO_ERROR_CANCELLED:
        return LoadErrorKind::Cancelled;
    default:
        return LoadErrorKind::Other;
    }
}

// The engine passes on the errors of GIO's sockets, resolver and TLS as they are, and
// names its own in the WebKit domains.
LoadErrorKind load_error_kind(GError const* error)
{
    if (!error)
        return LoadErrorKind::Other;
    if (error->domain == G_IO_ERROR)
        return io_error_kind(error->code);
    if (error->domain == G_RESOLVER_ERROR)
        return LoadErrorKind::HostNotFound;
    if (error->domain == G_TLS_ERROR)
        return LoadErrorKind::Tls;
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)
        || g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)
        || g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD))
        return LoadErrorKind::Cancelled;
    return LoadErrorKind::Other;
}

}

gboolean WkgWebView::on_load_failed(WebKitWebView*, WebKitLoadEvent event, gchar* failing_uri, GError* error)
{
    LoadFailure failure {
        .url = failing_uri ? failing_uri : "",
        .committed = event == WEBKIT_LOAD_COMMITTED,
        .kind = load_error_kind(error),
        .message = error && error->message ? error->message : "",
        .network_available = g_network_monitor_get_network_available(g_network_monitor_get_default()) != FALSE,
    };
    return m_client.on_load_failed(failure) ? TRUE : FALSE;
}

void WkgWebView::on_network_changed(GNetworkMonitor*, gboolean available)
{
    m_client.on_network_changed(available != FALSE);
}

void WkgWebView::load_alternate_html(std::string const& html, std::string const& url)
{
    // The URL is the document's own as well as the one a reload requests, so the page
    // has that origin and nothing more.
    webkit_web_view_load_alternate_html(m_view.get(), html.c_str(), url.c_str(), url.c_str());
}

void WkgWebView::set_retry_timer(std::optional<std::chrono::milliseconds> delay)
{
    if (!delay) {
        m_retry_timer.cancel();
        return;
    }
    m_retry_timer.start(*delay, &WkgWebView::retry_timer_ran_out, this);
}

gboolean WkgWebView::retry_timer_ran_out(gpointer self)
{
    auto* view = static_cast<WkgWebView*>(self);
    view->m_retry_timer.ran_out();
    view->m_client.on_retry_due();
    return G_SOURCE_REMOVE;
}

void WkgWebView::open_externally(std::string const& url)
{
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(m_view.get()));
    GError* raw = nullptr;
    // The desktop says itself when no program takes the scheme.
    gtk_show_uri_on_window(GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr, url.c_str(),
        gtk_get_current_event_time(), &raw);
    GErrorPtr error(raw);
}

}
