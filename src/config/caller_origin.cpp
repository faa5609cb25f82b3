#include "config/caller_origin.h"

#include "config/app_scheme.h"
#include "config/url_origin.h"
#include "platform/text/ascii_case.h"

#include <algorithm>
#include <optional>

namespace orvelant {

namespace {

// A URL's origin with the host in lower case on every scheme: the app scheme's host is
// opaque to a URL parser, yet "SHELL://LOCALHOST" must still be the shell's own page.
std::optional<UrlOrigin> origin_parts_of(std::string_view url)
{
    auto origin = url_origin_of(url);
    if (origin)
        origin->host = ascii_lowercase(origin->host);
    return origin;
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
    return std::ranges::any_of(rules.custom_schemes, [&](auto const& scheme) { return ascii_lowercase(scheme) == page->scheme; });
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
