#pragma once

#include "platform/gtk/gobject_ptr.h"

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace orvelant::gtk {

// Requests of one web view whose responder was dropped unanswered. They stay pending in
// the engine while the web view lives and are failed when it goes, so a page's fetch
// never waits on a web view that no longer exists.
class PendingSchemeRequests {
public:
    ~PendingSchemeRequests();
    void park(GObjectPtr<WebKitURISchemeRequest>);

private:
    std::vector<GObjectPtr<WebKitURISchemeRequest>> m_parked;
};

// The whole body of a request, read from the in-memory stream the engine hands over
// (none: empty). Copied once, into a string sized up front when the stream can say how
// long it is.
std::string read_scheme_body(GInputStream*);

// Hands a custom-scheme request to the WebViewClient of the web view that made it with a
// responder that finishes the request in the engine: at most one response per request,
// and an error once the web view is gone.
void handle_scheme_request(WebKitURISchemeRequest*, gpointer);

}
