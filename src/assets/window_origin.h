#pragma once

#include <string>
#include <string_view>

namespace orvelant {

// The origin text of a web view's start URL, as the app scheme names it in
// "Access-Control-Allow-Origin": "null" for data URLs, URLs without a host and text
// that is no absolute URL; else scheme "://" host, plus ":" port when the URL names
// a port other than its scheme's default.
std::string window_origin_of(std::string_view start_url);

}
