#include "config/caller_origin.h"

#include "assets/app_scheme_handler.h"
#include "config/uri_parsing.h"

#include <algorithm>
#include <optional>

namespace orvelant {

namespace {

std::string lowercase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// The parts of a URL that decide whether it is local, normalised the way a URL parser
// does: lower-case scheme and host, and no port when it is the scheme's default.
struct OriginParts {
    std::string scheme;
    std::string host;
    std::string port;
};

std::string_view default_port_of(std::string_view scheme)
{
    if (scheme == "http" || scheme == "ws")
        return "80";
    if (scheme == "https" || scheme == "wss")
        return "443";
    if (scheme == "ftp")
        return "21";
    return {};
}

std::optional<OriginParts> origin_parts_of(std::string_view url)
{
    auto parsed = parse_uri_text(url);
    if (!parsed)
        return std::nullopt;
    OriginParts parts { .scheme = lowercase(parsed->scheme()), .host = lowercase(parsed->encoded_host()), .port = {} };
    if (parsed->has_port() && parsed->port() != default_port_of(parts.scheme))
        parts.port = parsed->port();
    return parts;
}

bool is_local(std::string_view url, LocalOriginRules const& rules)
{
    auto page = origin_parts_of(url);
    if (!page)
        return false;
    if (auto app = origin_parts_of(rules.app_origin); app && page->scheme == app->scheme && page->host == app->host)
        return true;
    // Only a page that a relative reference from the base can reach lies under it.
    if (auto base = origin_parts_of(rules.base_url);
        base && page->scheme == base->scheme && page->host == base->host && page->port == base->port)
        return true;
    return std::ranges::any_of(rules.custom_schemes, [&](auto const& scheme) { return lowercase(scheme) == page->scheme; });
}

}

LocalOriginRules product_local_origin_rules()
{
    return {
        .app_origin = std::string(app_scheme_prefix),
        .base_url = std::string(app_scheme_prefix),
        .custom_schemes = {},
    };
}

CallerOrigin classify_origin(std::string_view url, LocalOriginRules const& rules)
{
    if (is_local(url, rules))
        return LocalOrigin {};
    return RemoteOrigin { std::string(url) };
}

CallerOrigin classify_origin(std::string_view url)
{
    static LocalOriginRules const rules = product_local_origin_rules();
    return classify_origin(url, rules);
}

}
