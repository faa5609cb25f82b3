#include "platform/gtk/wkg_scheme.h"

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/wkg_web_view.h"

#include <libsoup/soup.h>

namespace orvelant::gtk {

namespace {

HeaderList read_headers(SoupMessageHeaders* headers)
{
    HeaderList list;
    if (!headers)
        return list;
    SoupMessageHeadersIter iter;
    soup_message_headers_iter_init(&iter, headers);
    char const* name = nullptr;
    char const* value = nullptr;
    while (soup_message_headers_iter_next(&iter, &name, &value))
        list.emplace_back(name, value);
    return list;
}

void fail(WebKitURISchemeRequest* request, char const* cause)
{
    GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CLOSED, cause));
    webkit_uri_scheme_request_finish_error(request, error.get());
}

void finish(WebKitURISchemeRequest* request, SchemeResponse response)
{
    gsize size = response.body.size();
    auto* bytes = new std::string(std::move(response.body));
    GUniquePtr<GBytes, g_bytes_unref> data(g_bytes_new_with_free_func(
        bytes->data(), size, [](gpointer owned) { delete static_cast<std::string*>(owned); }, bytes));
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(data.get()));
    auto answer = GObjectPtr<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
    webkit_uri_scheme_response_set_status(answer.get(), response.status, nullptr);
    // Every header goes into the map, Content-Type included: given through
    // set_content_type alone, the page would read it as null. The engine is told the type
    // as well, or it guesses a document's type from the URL's extension and an
    // extension-less page becomes a download.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (auto const& [name, value] : response.headers)
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    if (auto const* type = response.header("Content-Type"))
        webkit_uri_scheme_response_set_content_type(answer.get(), type->c_str());
    webkit_uri_scheme_response_set_http_headers(answer.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, answer.get());
}

// One request the core has not answered yet. It holds the engine's request only as long
// as the core holds the responder: an answer that comes after the web view has gone fails
// the request instead of reaching a page that no longer exists, and a responder dropped
// unanswered fails it at once, so nothing of it (its body least of all) stays behind.
class WkgSchemeTask final : public SchemeTask {
public:
    WkgSchemeTask(WebKitURISchemeRequest* request, std::weak_ptr<WebViewLifetime const> web_view)
        : m_request(GObjectPtr<WebKitURISchemeRequest>::retain(request))
        , m_web_view(std::move(web_view))
    {
    }

    ~WkgSchemeTask() override
    {
        if (m_request)
            fail(m_request.get(), m_web_view.expired() ? "the web view is gone" : "the request was not answered");
    }

    void finish(SchemeResponse response) override
    {
        auto request = std::move(m_request);
        if (m_web_view.expired())
            fail(request.get(), "the web view is gone");
        else
            orvelant::gtk::finish(request.get(), std::move(response));
    }

private:
    GObjectPtr<WebKitURISchemeRequest> m_request;
    std::weak_ptr<WebViewLifetime const> m_web_view;
};

}

// The engine hands the body over as an in-memory stream, so reading it here does not
// wait on anything.
std::string read_scheme_body(GInputStream* stream)
{
    std::string body;
    if (!stream)
        return body;
    gsize expected = 16 * 1024;
    if (G_IS_SEEKABLE(stream) && g_seekable_can_seek(G_SEEKABLE(stream))
        && g_seekable_seek(G_SEEKABLE(stream), 0, G_SEEK_END, nullptr, nullptr)) {
        // One byte more than the body, so that the first read already sees its end.
        expected = static_cast<gsize>(g_seekable_tell(G_SEEKABLE(stream))) + 1;
        g_seekable_seek(G_SEEKABLE(stream), 0, G_SEEK_SET, nullptr, nullptr);
    }
    body.reserve(expected);
    std::size_t used = 0;
    for (;;) {
        gsize read = 0;
        body.resize_and_overwrite(used + expected, [&](char* data, std::size_t size) {
            g_input_stream_read_all(stream, data + used, size - used, &read, nullptr, nullptr);
            return used + read;
        });
        used += read;
        if (read < expected)
            return body;
        expected = used;
    }
}

void handle_scheme_request(WebKitURISchemeRequest* request, gpointer)
{
    WkgWebView* view = WkgWebView::from(webkit_uri_scheme_request_get_web_view(request));
    if (!view) {
        fail(request, "the web view is gone");
        return;
    }
    auto body = GObjectPtr<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request));
    char const* method = webkit_uri_scheme_request_get_http_method(request);
    SchemeRequest incoming {
        .method = method ? method : "GET",
        .url = webkit_uri_scheme_request_get_uri(request),
        .headers = read_headers(webkit_uri_scheme_request_get_http_headers(request)),
        .body = read_scheme_body(body.get()),
    };
    SchemeResponder responder(std::make_unique<WkgSchemeTask>(request, view->lifetime()));
    view->client().on_scheme_request(webkit_uri_scheme_request_get_scheme(request), std::move(incoming), std::move(responder));
}

}
