#include "platform/scheme.h"

#include "platform/header_lookup.h"

namespace orvelant {

std::string const* SchemeRequest::header(std::string_view name) const
{
    return find_header(headers, name);
}

std::string const* SchemeResponse::header(std::string_view name) const
{
    return find_header(headers, name);
}

}
