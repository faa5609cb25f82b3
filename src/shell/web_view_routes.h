#pragma once

#include "platform/scheme.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvelant {

// Where one web view's requests go: each custom scheme to its handler, and the messages
// its page posts to the named script-message handler. The engine registers exactly these
// names, so it never asks for a scheme without a handler.
struct WebViewRoutes {
    using SchemeRoute = std::function<void(SchemeRequest, SchemeResponder)>;
    using MessageRoute = std::function<void(std::string_view body, std::string const& page_url)>;

    // In the order the engine registers them.
    std::vector<std::pair<std::string, SchemeRoute>> schemes;
    // Empty for no handler.
    std::string message_handler;
    MessageRoute messages;

    std::vector<std::string> scheme_names() const;
    // Nothing for a scheme that has no route.
    SchemeRoute const* scheme(std::string_view name) const;
};

}
