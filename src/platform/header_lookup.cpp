#include "platform/header_lookup.h"

#include "platform/text/ascii_case.h"

namespace orvelant {

std::string const* find_header(HeaderList const& headers, std::string_view name)
{
    for (auto const& [key, value] : headers)
        if (equals_ignoring_ascii_case(key, name))
            return &value;
    return nullptr;
}

}
