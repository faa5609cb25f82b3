#pragma once

#include "bridge/bridge_request.h"

namespace orvelant {

// Answers of the invoke scheme. Every one carries the CORS headers that let any page
// read it, Shell-Response included.
SchemeResponse ipc_preflight_response();
SchemeResponse ipc_method_not_allowed_response();
SchemeResponse ipc_failure_response(std::string message);
SchemeResponse ipc_reply_response(BridgeReply);

}
