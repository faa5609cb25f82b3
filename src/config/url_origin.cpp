#include "config/url_origin.h"

#include "config/uri_parsing.h"
#include "platform/text/ascii_case.h"

namespace orvelant {

namespace {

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

std::optional<UrlOrigin> url_origin_of(std::string_view url)
{
    auto parsed = parse_uri_text(url);
    if (!parsed)
        return std::nullopt;
    UrlOrigin origin { .scheme = ascii_lowercase(parsed->scheme()), .host = {}, .port = {} };
    origin.host = is_special(origin.scheme) ? ascii_lowercase(parsed->encoded_host()) : std::string(parsed->encoded_host());
    if (parsed->has_port() && !parsed->port().empty() && !is_default_port(origin.scheme, parsed->port_number()))
        origin.port = parsed->port_number();
    return origin;
}

std::string window_origin_of(std::string_view start_url)
{
    auto origin = url_origin_of(start_url);
    // A URL with no host, such as "about:blank", gives "null".
    if (!origin || origin->host.empty() || origin->scheme == "data")
        return "null";
    std::string text = origin->scheme + "://" + origin->host;
    if (origin->port)
        text += ":" + std::to_string(*origin->port);
    return text;
}

}
