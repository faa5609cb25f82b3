#pragma once

#include "bridge/bridge_request.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace orvelant {

// A message posted to the script-message handler, read into a request; `page_url` is the
// posting document. The error is what the page's console is told.
std::expected<BridgeRequest, std::string> parse_fallback_message(std::string_view text, std::string page_url);

// Where the refusal of a message parse_fallback_message refused can still be answered:
// its error callback and the invoke key it carries, read past a fault that lies in
// another member (a payload holding a lone surrogate, say). Nothing when the message is
// not an object or either member cannot be read as parse_fallback_message reads it.
struct RefusedMessageRoute {
    std::uint32_t error { 0 };
    std::string invoke_key;
};
std::optional<RefusedMessageRoute> refused_message_route(std::string_view text);

}
