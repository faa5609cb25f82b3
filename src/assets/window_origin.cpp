#include "assets/window_origin.h"

#include "config/uri_parsing.h"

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

// The WHATWG parser drops a port that equals the scheme's default; Boost.URL keeps it.
bool is_default_port(std::string_view scheme, std::uint16_t port)
{
    return ((scheme == "http" || scheme == "ws") && port == 80) || ((scheme == "https" || scheme == "wss") && port == 443)
        || (scheme == "ftp" && port == 21);
}

bool is_special(std::string_view scheme)
{
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" || scheme == "file";
}

}

std::string window_origin_of(std::string_view start_url)
{
    auto url = parse_uri_text(start_url);
    if (!url || !url->has_authority() || url->encoded_host().empty())
        return "null";
    auto scheme = lower_ascii(url->scheme());
    if (scheme == "data")
        return "null";
    // Hosts of the web's own schemes are case-insensitive domains; others are opaque.
    std::string host = is_special(scheme) ? lower_ascii(url->encoded_host()) : std::string(url->encoded_host());
    std::string origin = scheme + "://" + host;
    if (url->has_port() && !url->port().empty() && !is_default_port(scheme, url->port_number()))
        origin += ":" + std::to_string(url->port_number());
    return origin;
}

}
