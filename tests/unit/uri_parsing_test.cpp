#include "config/url_origin.h"
#include "config/uri_parsing.h"

#include <gtest/gtest.h>

namespace orvelant {

// A scheme followed by a lone "?" or "#" aborts Boost.URL 1.81 in builds with assertions
// (the sanitizer build); everywhere it must parse as the URI it is.
TEST(UriParsing, ASchemeWithALoneQueryOrFragmentMark)
{
    struct Case {
        std::string_view text;
        bool uri;
        bool absolute_uri;
    };
    constexpr Case cases[] = {
        { "x:?", true, true },
        { "hA:?", true, true },
        { "x:#", true, false }, // an absolute URI has no fragment
        { "x:", true, true },
        { "x:?q", true, true },
        { "x:#f", true, false },
        { "x:##", false, false },
        { "shell://localhost?", true, true },
        { "?", false, false },
        { ":#", false, false },
    };
    for (auto const& each : cases) {
        auto uri = parse_uri_text(each.text);
        EXPECT_EQ(uri.has_value(), each.uri) << each.text;
        EXPECT_EQ(parse_absolute_uri_text(each.text).has_value(), each.absolute_uri) << each.text;
        if (uri) {
            EXPECT_EQ(uri->scheme(), each.text.substr(0, each.text.find(':'))) << each.text;
            EXPECT_EQ(uri->has_authority(), each.text.starts_with("shell://")) << each.text;
        }
    }
    EXPECT_EQ(window_origin_of("hA:?"), "null");
    EXPECT_EQ(window_origin_of("x:#"), "null");
}

}
