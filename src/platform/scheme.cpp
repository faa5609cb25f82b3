#include "platform/scheme.h"

#include <algorithm>
#include <cctype>

namespace orvelant {

namespace {

bool same_name(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string const* find_header(HeaderList const& headers, std::string_view name)
{
    for (auto const& [key, value] : headers)
        if (same_name(key, name))
            return &value;
    return nullptr;
}

}

std::string const* SchemeRequest::header(std::string_view name) const
{
    return find_header(headers, name);
}

std::string const* SchemeResponse::header(std::string_view name) const
{
    return find_header(headers, name);
}

}
