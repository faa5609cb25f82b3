#include "bridge/bridge_request.h"

#include <algorithm>
#include <cctype>

namespace orvelant {

std::string const* BridgeRequest::header(std::string_view name) const
{
    for (auto const& [key, value] : headers) {
        bool same = std::ranges::equal(key, name, [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
        if (same)
            return &value;
    }
    return nullptr;
}

}
