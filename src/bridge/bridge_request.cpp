#include "bridge/bridge_request.h"

#include "platform/header_lookup.h"

namespace orvelant {

std::string const* BridgeRequest::header(std::string_view name) const
{
    return find_header(headers, name);
}

}
