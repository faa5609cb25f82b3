#include "config/url_origin.h"

#include <gtest/gtest.h>

namespace orvelant {

TEST(WindowOrigin, SchemeHostAndExplicitPort)
{
    struct Case {
        std::string_view url;
        std::string_view origin;
    };
    constexpr Case cases[] = {
        { "https://app.orvelant.com/", "https://app.orvelant.com" },
        { "https://app.orvelant.com", "https://app.orvelant.com" },
        { "https://app.orvelant.com/sales?x=1#top", "https://app.orvelant.com" },
        { "HTTPS://App.Orvelant.COM/", "https://app.orvelant.com" },
        { "https://app.orvelant.com:443/", "https://app.orvelant.com" }, // default port dropped
        { "http://localhost:80/", "http://localhost" },
        { "https://app.orvelant.com:8443/", "https://app.orvelant.com:8443" },
        { "http://localhost:3000/", "http://localhost:3000" },
        { "http://127.0.0.1:0080/", "http://127.0.0.1" },
        { "http://[::1]:3000/", "http://[::1]:3000" },
        { "https://user:pw@app.orvelant.com/", "https://app.orvelant.com" },
        { "shell://localhost/index.html", "shell://localhost" },
        { "https://app.orvelant.com:/", "https://app.orvelant.com" },
        { "data:text/html,<p>x</p>", "null" },
        { "DATA://host/x", "null" },
        { "about:blank", "null" },
        { "file:///tmp/page.html", "null" },
        { "not a url", "null" },
        { "", "null" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(window_origin_of(c.url), c.origin) << c.url;
}

TEST(UrlOrigin, PartsAsAUrlParserNormalisesThem)
{
    auto web = url_origin_of("HTTPS://App.Example:443/x");
    ASSERT_TRUE(web);
    EXPECT_EQ(web->scheme, "https");
    EXPECT_EQ(web->host, "app.example");
    EXPECT_EQ(web->port, std::nullopt);

    // Hosts of other schemes are opaque: their case stays.
    auto opaque = url_origin_of("Shell://LocalHost:8080/");
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->scheme, "shell");
    EXPECT_EQ(opaque->host, "LocalHost");
    EXPECT_EQ(opaque->port, 8080);

    auto hostless = url_origin_of("files:relative");
    ASSERT_TRUE(hostless);
    EXPECT_EQ(hostless->scheme, "files");
    EXPECT_EQ(hostless->host, "");

    EXPECT_FALSE(url_origin_of("not a url"));
}

}
