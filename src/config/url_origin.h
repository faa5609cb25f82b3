#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvelant {

// The parts of a URL that make its origin, normalised as a web engine's URL parser does:
// the scheme in lower case; the host in lower case on the web's own schemes, whose hosts
// are domains (elsewhere a host is opaque and stays as written), empty when the URL has
// none; no port when the URL names none or its scheme's default.
struct UrlOrigin {
    std::string scheme;
    std::string host;
    std::optional<std::uint16_t> port;
};

// Null for text that is no URI.
std::optional<UrlOrigin> url_origin_of(std::string_view url);

// The origin text of a web view's start URL, as the app scheme names it in
// "Access-Control-Allow-Origin": "null" for data URLs, URLs without a host and text
// that is no absolute URL; else scheme "://" host, plus ":" port when the URL names
// a port other than its scheme's default.
std::string window_origin_of(std::string_view start_url);

}
