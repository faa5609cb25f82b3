#pragma once

#include "bridge/bridge_request.h"

#include <expected>
#include <string>

namespace orvelant {

// Header names of the invoke scheme.
inline constexpr std::string_view callback_header = "Shell-Callback";
inline constexpr std::string_view error_header = "Shell-Error";
inline constexpr std::string_view invoke_key_header = "Shell-Invoke-Key";
inline constexpr std::string_view response_header = "Shell-Response";
inline constexpr std::string_view channel_id_header = "Shell-Channel-Id";

// The command identifier of an invoke URL: its path without the leading "/",
// percent-decoded, invalid UTF-8 replaced.
std::string command_from_invoke_url(std::string_view url);

// Reads a POST to the invoke scheme into a request, stopping at the first fault; the
// error is the text the page is answered with.
std::expected<BridgeRequest, std::string> parse_ipc_request(SchemeRequest);

}
