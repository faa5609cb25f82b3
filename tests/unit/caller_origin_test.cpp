#include "config/caller_origin.h"

#include <gtest/gtest.h>

namespace orvelant {

TEST(CallerOrigin, LocalExactlyOnTheAppSchemeOrigin)
{
    struct Case {
        char const* url;
        bool local;
    };
    Case const cases[] {
        { "shell://localhost/index.html", true },
        { "shell://localhost", true },
        { "SHELL://LOCALHOST/Index.html", true },
        { "shell://localhost:8080/x?y#z", true },
        { "https://app.orvelant.com", false },
        { "https://app.orvelant.com/sales?page=2", false },
        { "shell://localhost.evil.com/", false },
        { "shell://evil.com/localhost", false },
        { "shell://127.0.0.1/", false },
        { "shell:localhost", false },
        { "shell:///index.html", false },
        { "https://localhost/", false },
        { "http://localhost/", false },
        { "ipc://localhost/", false },
        { "/index.html", false },
        { "not a url", false },
        { "", false },
    };
    for (auto const& [url, local] : cases) {
        // A remote origin keeps the URL as the page sent it.
        auto expected = local ? CallerOrigin { LocalOrigin {} } : CallerOrigin { RemoteOrigin { url } };
        EXPECT_EQ(classify_origin(url), expected) << url;
    }
}

TEST(CallerOrigin, BaseUrlAndCustomSchemesMakePagesLocal)
{
    LocalOriginRules const rules {
        .app_origin = "shell://localhost",
        .base_url = "http://localhost:3000/app/",
        .custom_schemes = { "Files" },
    };
    struct Case {
        char const* url;
        bool local;
    };
    Case const cases[] {
        { "shell://localhost/", true },
        { "http://localhost:3000/", true },
        { "HTTP://LocalHost:3000/other/page", true },
        { "http://localhost:3001/app/", false },
        { "http://localhost/app/", false },
        { "https://localhost:3000/app/", false },
        { "files://anything/at/all", true },
        { "files:relative", true },
        { "filesx://host/", false },
    };
    for (auto const& [url, local] : cases)
        EXPECT_EQ(std::holds_alternative<LocalOrigin>(classify_origin(url, rules)), local) << url;

    // A scheme's default port is the same origin as no port at all.
    LocalOriginRules const https_base { .app_origin = "shell://localhost", .base_url = "https://dev.example", .custom_schemes = {} };
    EXPECT_TRUE(std::holds_alternative<LocalOrigin>(classify_origin("https://dev.example:443/x", https_base)));
    EXPECT_FALSE(std::holds_alternative<LocalOrigin>(classify_origin("https://dev.example:8443/x", https_base)));
}

}
