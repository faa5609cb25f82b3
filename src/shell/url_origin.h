#pragma once

#include <string>
#include <string_view>

namespace orvelant {

// The origin text of a URL: "null" for data URLs, URLs without a host and text that is
// no absolute URL; otherwise scheme "://" host, and ":" port only when the URL names one.
std::string url_origin(std::string_view url);

}
