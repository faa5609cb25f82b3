#pragma once

#include "bridge/bridge_request.h"

#include <expected>
#include <string>
#include <string_view>

namespace orvelant {

// A message posted to the script-message handler, read into a request; `page_url` is the
// posting document. The error is what the page's console is told.
std::expected<BridgeRequest, std::string> parse_fallback_message(std::string_view text, std::string page_url);

}
