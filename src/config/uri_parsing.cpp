#include "config/uri_parsing.h"

#include <boost/url/grammar/error.hpp>
#include <boost/url/parse.hpp>

namespace orvelant {

namespace {

// "scheme:?" or "scheme:#": the text ends with the lone character right after the first
// colon.
bool is_scheme_and_lone_mark(std::string_view text)
{
    return text.size() >= 2 && (text.back() == '?' || text.back() == '#') && text.find(':') == text.size() - 2;
}

}

boost::system::result<boost::urls::url_view> parse_uri_text(std::string_view text)
{
    if (is_scheme_and_lone_mark(text))
        text.remove_suffix(1);
    return boost::urls::parse_uri(text);
}

boost::system::result<boost::urls::url_view> parse_absolute_uri_text(std::string_view text)
{
    if (is_scheme_and_lone_mark(text)) {
        // An absolute URI carries no fragment, not even an empty one.
        if (text.back() == '#')
            return boost::urls::grammar::error::invalid;
        text.remove_suffix(1);
    }
    return boost::urls::parse_absolute_uri(text);
}

}
