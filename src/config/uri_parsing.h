#pragma once

#include <boost/url/url_view.hpp>

#include <string_view>

namespace orvelant {

// Boost.URL's parsers, for text that pages and engines hand the shell. Boost.URL 1.81
// breaks its own invariant on a URI that is a scheme and a lone "?" or "#" ("x:?", "x:#":
// an empty path meeting an empty query or fragment); a build with assertions aborts on
// it. Such a URI is parsed without its empty query or fragment: the scheme, authority and
// path, all that these callers read, are the same. The view points into `text`.
boost::system::result<boost::urls::url_view> parse_uri_text(std::string_view text);
boost::system::result<boost::urls::url_view> parse_absolute_uri_text(std::string_view text);

}
