/*
 * Checks how window URL text is sorted into web addresses, custom-scheme addresses and paths
 * inside the app. It also checks how an absolute URL is rewritten into the form a web engine would
 * store, and the error texts of the strict parser used for external addresses.
 */
#include "config/window_url.h"

#include <gtest/gtest.h>

namespace orvelant {

// The scheme decides the kind. http and https in any letter case are External, and other schemes
// such as shell, about, data or https-x are CustomProtocol. Text with no usable scheme, or an
// http(s) address without a valid host, falls back to AppPath.
TEST(WindowUrl, ClassifiedByScheme)
{
    using Kind = WindowUrl::Kind;
    struct Case {
        char const* text;
        Kind kind;
    };
    // An empty path before a query or fragment is enough for a custom scheme, but https needs a
    // host, so "https:?q" stays a path while "x:?q" does not.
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
        // An empty path before a fragment or query.
        { "f0p:#", Kind::CustomProtocol },
        { "x:?q", Kind::CustomProtocol },
        { "hA:?", Kind::CustomProtocol },
        { "https:?q", Kind::AppPath },
    };
    for (auto const& [text, kind] : cases) {
        auto url = classify_window_url(text);
        EXPECT_EQ(url.kind, kind) << text;
        // The text is kept as written, whatever the kind.
        EXPECT_EQ(url.text, text);
    }
}

// Text classified as an absolute URL is stored rewritten, while path text is stored exactly as
// written.
TEST(WindowUrl, WhatAWebEngineTakesForAnAbsoluteUrlIsOne)
{
    using Kind = WindowUrl::Kind;
    struct Case {
        char const* text;
        Kind kind;
        char const* kept;
    };
    // Spaces, non-ASCII bytes and URL-unsafe characters are percent-encoded. Valid escapes are
    // kept while a lone `%` becomes %25. Leading and trailing spaces and control bytes are
    // trimmed, and tabs and newlines anywhere are dropped. Backslashes before the query act as
    // slashes, a second `#` is encoded, and "https:example.com" gains its missing `//`.
    Case const cases[] {
        { "https://example.com/a b", Kind::External, "https://example.com/a%20b" },
        { "https://example.com/caf\u00e9", Kind::External, "https://example.com/caf%C3%A9" },
        { "https://example.com/?q=a|b", Kind::External, "https://example.com/?q=a%7Cb" },
        { "  https://example.com/", Kind::External, "https://example.com/" },
        { "\x01 https://example.com/ \x1f", Kind::External, "https://example.com/" },
        { "\thttps://exa\nmple.com/a\r\nb", Kind::External, "https://example.com/ab" },
        { "https:example.com", Kind::External, "https://example.com" },
        { "HTTP:/\\\\/example.com\\a\\b?c\\d#e\\f", Kind::External, "HTTP://example.com/a/b?c%5Cd#e%5Cf" },
        { "https://example.com/{x}^[y]`\"<>", Kind::External, "https://example.com/%7Bx%7D%5E%5By%5D%60%22%3C%3E" },
        { "https://example.com/a#b#c", Kind::External, "https://example.com/a#b%23c" },
        { "https://example.com/100%", Kind::External, "https://example.com/100%25" },
        { "https://example.com/%41%2f%zz", Kind::External, "https://example.com/%41%2f%25zz" },
        { "https://b\u00fccher.example/", Kind::External, "https://b%C3%BCcher.example/" },
        { "https://[::1]:8080/x", Kind::External, "https://[::1]:8080/x" },
        { "shell://localhost/a b", Kind::CustomProtocol, "shell://localhost/a%20b" },
        { "mailto:a b", Kind::CustomProtocol, "mailto:a%20b" },
        { "a: ", Kind::CustomProtocol, "a:" },
        // A host no engine accepts leaves the text a path, as written.
        { "https://exa mple.com/", Kind::AppPath, "https://exa mple.com/" },
        { "https://exa|mple.com/", Kind::AppPath, "https://exa|mple.com/" },
        { "https:///", Kind::AppPath, "https:///" },
        { "guide/a b.html", Kind::AppPath, "guide/a b.html" },
        { " index.html", Kind::AppPath, " index.html" },
    };
    for (auto const& [text, kind, kept] : cases) {
        auto url = classify_window_url(text);
        EXPECT_EQ(url.kind, kind) << text;
        EXPECT_EQ(url.text, kept) << text;
    }
}

// parse_external_url accepts only absolute URLs and returns either the classified URL or an error
// quoting the text and giving the reason.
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
        { "https:#x", "invalid URL \"https:#x\": empty host" },
        { "https:/app.orvelant.com", "invalid URL \"https:/app.orvelant.com\": empty host" },
        { "https://app.orvelant.com:65536/", "invalid URL \"https://app.orvelant.com:65536/\": invalid port number" },
        // Spaces and control characters are refused before the strict grammar sees them.
        { "a: ", "invalid URL \"a: \": invalid character in the URL" },
        { "a:\t", "invalid URL \"a:\t\": invalid character in the URL" },
        { "https://x/\x7f", "invalid URL \"https://x/\x7f\": invalid character in the URL" },
        { " https://x/", "invalid URL \" https://x/\": relative URL without a base" },
    };
    for (auto const& [text, error] : cases) {
        auto parsed = parse_external_url(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error(), error) << text;
    }
    // 65535 is accepted, one below the refused 65536 above.
    EXPECT_TRUE(parse_external_url("https://app.orvelant.com:65535/"));
}

}
