#include "shell/url_origin.h"

#include <boost/url/parse.hpp>

#include <algorithm>
#include <cctype>

namespace orvelant {

namespace {

std::string lower_ascii(std::string_view text)
{
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

bool is_default_port(std::string_view scheme, std::string_view port)
{
    return ((scheme == "http" || scheme == "ws") && port == "80") || ((scheme == "https" || scheme == "wss") && port == "443");
}

}

std::string url_origin(std::string_view text)
{
    auto url = boost::urls::parse_absolute_uri(text);
    if (!url || !url->has_authority() || url->encoded_host().empty())
        return "null";
    auto scheme = lower_ascii(url->scheme());
    if (scheme == "data")
        return "null";
    std::string origin = scheme + "://" + lower_ascii(url->encoded_host());
    if (url->has_port() && !url->port().empty() && !is_default_port(scheme, url->port()))
        origin += ":" + std::string(url->port());
    return origin;
}

}
