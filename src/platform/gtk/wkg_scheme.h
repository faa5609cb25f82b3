#pragma once

#include <webkit2/webkit2.h>

namespace orvelant::gtk {

// Hands a custom-scheme request to the WebViewClient of the web view that made it and
// finishes the request with the client's answer: exactly one response per request.
void handle_scheme_request(WebKitURISchemeRequest*, gpointer);

}
