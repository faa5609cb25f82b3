#pragma once

#include "platform/gtk/gobject_ptr.h"

#include <webkit2/webkit2.h>

#include <string>

namespace orvelant::gtk {

// Alive exactly as long as its web view: a request answered after the web view has gone
// is failed rather than finished.
struct WebViewLifetime { };

// The whole body of a request, read from the in-memory stream the engine hands over
// (none: empty). Copied once, into a string sized up front when the stream can say how
// long it is.
std::string read_scheme_body(GInputStream*);

// Hands a custom-scheme request to the WebViewClient of the web view that made it with a
// responder that finishes the request in the engine: at most one response per request,
// an error once the web view is gone or when the responder is dropped unanswered.
void handle_scheme_request(WebKitURISchemeRequest*, gpointer);

}
