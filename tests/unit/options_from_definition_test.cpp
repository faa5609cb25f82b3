/*
 * Tests how a parsed window definition becomes window and web view options. URLs go through
 * classify_window_url and then resolve_web_view_url. parse_window_definition reads the JSON, and
 * window_options_from and web_view_options_from turn the result into options.
 * web_view_options_from also joins a relative data directory onto the application's data folder
 * and refuses one that climbs out of it.
 */
#include "shell/options_from_definition.h"

#include <gtest/gtest.h>

namespace orvelant {

TEST(OptionsFromDefinition, UrlsResolveByKind)
{
    struct Case {
        char const* url;
        char const* resolved;
    } const cases[] = {
        { "index.html", "shell://localhost" },
        { "/index.html", "shell://localhost" },
        { "settings.html", "shell://localhost/settings.html" },
        { "sub/page.html?x=1", "shell://localhost/sub/page.html?x=1" },
        { "https://app.orvelant.com/", "https://app.orvelant.com/" },
        { "http://127.0.0.1:8080/a", "http://127.0.0.1:8080/a" },
        { "shell://localhost/other", "shell://localhost/other" },
        { "about:blank", "about:blank" },
    };
    for (auto const& c : cases) {
        auto resolved = resolve_web_view_url(classify_window_url(c.url));
        ASSERT_TRUE(resolved) << c.url;
        EXPECT_EQ(*resolved, c.resolved) << c.url;
    }
    // Data URLs are refused whatever the case of the scheme, and the error text must match
    // exactly.
    for (auto data : { "data:text/html,<p>hi</p>", "DATA:text/plain,x" }) {
        auto refused = resolve_web_view_url(classify_window_url(data));
        ASSERT_FALSE(refused) << data;
        EXPECT_EQ(refused.error(), "invalid window url: data URLs are not supported by this build");
    }
}

// With only label and url set, the title falls back to Shell App and the size to 800 by 600. There
// is no centring or position, and the store is persistent in the given data folder.
TEST(OptionsFromDefinition, DefaultsGiveAnUncentredEightHundredBySixHundredWindow)
{
    auto definition = parse_window_definition(R"({"label": "settings", "url": "settings.html"})");
    ASSERT_TRUE(definition) << definition.error();
    // The window icon refers to this buffer rather than a copy, as the pointer check below shows.
    std::uint8_t icon[4096] {};
    auto window = window_options_from(*definition, icon);
    EXPECT_EQ(window.label, "settings");
    EXPECT_EQ(window.title, "Shell App");
    EXPECT_EQ(window.inner_size, (LogicalSize { 800, 600 }));
    EXPECT_FALSE(window.center);
    EXPECT_FALSE(window.position);
    ASSERT_TRUE(window.icon);
    EXPECT_EQ(window.icon->rgba.data(), icon);

    auto web_view = web_view_options_from(*definition, { "/data/com.orvelant.app" });
    ASSERT_TRUE(web_view);
    EXPECT_EQ(web_view->url, "shell://localhost/settings.html");
    EXPECT_TRUE(web_view->data_store.persistent);
    EXPECT_EQ(web_view->data_store.directory, "/data/com.orvelant.app");
    // Without dataDirectory in the definition, data_directory stays empty while the store still
    // points at the data folder.
    EXPECT_FALSE(web_view->data_directory);
}

TEST(OptionsFromDefinition, PositionNeedsBothCoordinatesAndStoresFollowTheDefinition)
{
    // A null y counts as missing, so there is no position even though x is set.
    auto only_x = parse_window_definition(R"({"x": 10, "y": null})");
    ASSERT_TRUE(only_x);
    EXPECT_FALSE(window_options_from(*only_x, {}).position);

    // Filling every optional field at once checks that each reaches its option. The colour gains
    // an opaque alpha of 0xff, preventOverflow becomes a margin, and incognito turns persistence
    // off.
    auto full = parse_window_definition(R"({"x": 10, "y": 20, "incognito": true, "dataDirectory": "profiles/a",
        "backgroundColor": "#102030", "preventOverflow": {"width": 5, "height": 6}, "theme": "dark"})");
    ASSERT_TRUE(full) << full.error();
    auto window = window_options_from(*full, {});
    ASSERT_TRUE(window.position);
    EXPECT_EQ(*window.position, (LogicalPosition { 10, 20 }));
    EXPECT_EQ(window.prevent_overflow, PreventOverflowOption::with_margin({ 5, 6 }));
    EXPECT_EQ(window.theme, Theme::Dark);
    EXPECT_EQ(window.background_color, (Colour { 0x10, 0x20, 0x30, 0xff }));

    auto web_view = web_view_options_from(*full, { "/data/app" });
    ASSERT_TRUE(web_view);
    EXPECT_FALSE(web_view->data_store.persistent);
    // A relative dataDirectory is appended to the folder: "/data/app" plus "profiles/a" gives
    // "/data/app/profiles/a".
    EXPECT_EQ(web_view->data_directory, std::filesystem::path("/data/app/profiles/a"));
    EXPECT_EQ(web_view->background_colour, (Colour { 0x10, 0x20, 0x30, 0xff }));
}

TEST(OptionsFromDefinition, RelativeDataDirectoriesStayInsideTheDataFolder)
{
    struct Case {
        char const* directory;
        std::optional<std::filesystem::path> expected;
    };
    // Paths are joined as written, without folding ".": "./a/./b" stays in the result, and "a..b"
    // is a name, not a parent step. An absolute path is kept whole. A relative path whose ".."
    // steps end at the folder itself or above it is refused, including "a/..".
    Case const cases[] {
        { "profiles/a", "/data/app/profiles/a" },
        { "./a/./b", "/data/app/./a/./b" },
        { "a..b/..c", "/data/app/a..b/..c" },
        { "/elsewhere/store", "/elsewhere/store" },
        { "..", std::nullopt },
        { "../..", std::nullopt },
        { "../other-app", std::nullopt },
        { "a/../../x", std::nullopt },
        { "a/..", std::nullopt },
        { "a/b/../..", std::nullopt },
    };
    for (auto const& [directory, expected] : cases) {
        // A default definition with only the data directory set isolates this rule from the
        // others.
        WindowDefinition definition;
        definition.data_directory = directory;
        auto web_view = web_view_options_from(definition, { "/data/app" });
        if (!expected) {
            ASSERT_FALSE(web_view) << directory;
            EXPECT_EQ(web_view.error(), "invalid data directory `" + std::string(directory)
                    + "`: a relative data directory must stay inside the application's data folder");
            continue;
        }
        ASSERT_TRUE(web_view) << directory << ": " << web_view.error();
        EXPECT_EQ(web_view->data_directory, expected) << directory;
        // On success, the store directory equals the joined path.
        EXPECT_EQ(web_view->data_store.directory, *expected) << directory;
    }
}

}
