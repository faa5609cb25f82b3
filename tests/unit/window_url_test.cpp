#include "config/window_url.h"

#include <gtest/gtest.h>

namespace orvelant {

TEST(WindowUrl, ClassifiedByScheme)
{
    using Kind = WindowUrl::Kind;
    struct Case {
        char const* text;
        Kind kind;
    };
    Case const cases[] {
        { "https://app.orvelant.com/", Kind::External },
        { "http://localhost:3000/", Kind::External },
        { "HTTPS://App.Orvelant.com/x?y#z", Kind::External },
        { "shell://localhost/x", Kind::CustomProtocol },
        { "https-x://host/", Kind::CustomProtocol },
        { "about:blank", Kind::CustomProtocol },
        { "data:text/html,hi", Kind::CustomProtocol },
        { "index.html", Kind::AppPath },
        { "sub/page.html", Kind::AppPath },
        { "/absolute/path.html", Kind::AppPath },
        { "", Kind::AppPath },
        { "https://exa mple.com/", Kind::AppPath },
        { "http://", Kind::AppPath },
    };
    for (auto const& [text, kind] : cases) {
        auto url = classify_window_url(text);
        EXPECT_EQ(url.kind, kind) << text;
        // The text is kept as written, whatever the kind.
        EXPECT_EQ(url.text, text);
    }
}

TEST(WindowUrl, AbsoluteUrlsParse)
{
    auto main = parse_external_url("https://app.orvelant.com/");
    ASSERT_TRUE(main) << main.error();
    EXPECT_EQ(*main, (WindowUrl { WindowUrl::Kind::External, "https://app.orvelant.com/" }));

    auto app = parse_external_url("shell://localhost/");
    ASSERT_TRUE(app) << app.error();
    EXPECT_EQ(app->kind, WindowUrl::Kind::CustomProtocol);

    struct Case {
        char const* text;
        char const* error;
    };
    Case const cases[] {
        { "index.html", "invalid URL \"index.html\": relative URL without a base" },
        { "", "invalid URL \"\": relative URL without a base" },
        { "//app.orvelant.com/", "invalid URL \"//app.orvelant.com/\": relative URL without a base" },
        { "1http://x/", "invalid URL \"1http://x/\": relative URL without a base" },
        { "https://app orvelant.com/", "invalid URL \"https://app orvelant.com/\": invalid character in the URL" },
        { "http://[::1/", "invalid URL \"http://[::1/\": malformed URL" },
        { "https://", "invalid URL \"https://\": empty host" },
        { "https:/app.orvelant.com", "invalid URL \"https:/app.orvelant.com\": empty host" },
        { "https://app.orvelant.com:65536/", "invalid URL \"https://app.orvelant.com:65536/\": invalid port number" },
    };
    for (auto const& [text, error] : cases) {
        auto parsed = parse_external_url(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error(), error) << text;
    }
    EXPECT_TRUE(parse_external_url("https://app.orvelant.com:65535/"));
}

}
