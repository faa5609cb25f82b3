#include "assets/app_scheme_handler.h"
#include "assets/csp_directives.h"
#include "assets/product_assets.h"
#include "config/security_policy.h"
#include "fixture_assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace orvelant {

namespace {

constexpr std::string_view origin = "https://app.orvelant.com";

AppSchemeHandler handler_for(AssetTable table, SecurityPolicy policy = product_security_policy())
{
    return AppSchemeHandler(AssetStore(table), std::make_shared<SecurityPolicy const>(std::move(policy)), std::string(origin));
}

SchemeResponse get(AppSchemeHandler const& handler, std::string url)
{
    return handler.handle({ "GET", std::move(url), {}, {} });
}

std::vector<std::string> header_values(SchemeResponse const& response, std::string_view name)
{
    std::vector<std::string> values;
    for (auto const& [key, value] : response.headers) {
        if (key == name)
            values.push_back(value);
    }
    return values;
}

std::optional<std::string> header(SchemeResponse const& response, std::string_view name)
{
    auto values = header_values(response, name);
    if (values.size() != 1)
        return std::nullopt;
    return values.front();
}

// Every answer: a known status, one origin header naming the web view's origin, one
// Content-Type; a failure carries nothing else.
void expect_well_formed(SchemeResponse const& response)
{
    ASSERT_TRUE(response.status == 200 || response.status == 500) << response.status;
    EXPECT_EQ(header_values(response, "Access-Control-Allow-Origin"), std::vector<std::string> { std::string(origin) });
    EXPECT_EQ(header_values(response, "Content-Type").size(), 1u);
    if (response.status == 500) {
        EXPECT_EQ(header(response, "Content-Type"), "text/plain");
        EXPECT_EQ(response.headers.size(), 2u);
    }
}

std::string store_file(AssetTable table, std::string_view key)
{
    return AssetStore(table).get(key).value();
}

}

TEST(AppSchemePath, PrefixQueryAndFragment)
{
    struct Case {
        std::string_view url;
        std::string_view path;
    };
    constexpr Case cases[] = {
        { "shell://localhost/sw.js", "/sw.js" },
        { "shell://localhost/sw.js?v=2", "/sw.js" },
        { "shell://localhost/sw.js#top", "/sw.js" },
        { "shell://localhost/a#b?c", "/a" },
        { "shell://localhost?x=/sw.js", "" },
        { "shell://localhost", "" },
        { "shell://localhost/", "/" },
        { "shell://localhostfoo/sw.js", "foo/sw.js" },
        { "shell://localhost:8080/sw.js", ":8080/sw.js" },
        { "shell://other/sw.js", "" },
        { "SHELL://localhost/sw.js", "" },
        { "https://app.orvelant.com/sw.js", "" },
        { "", "" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(app_scheme_path(c.url), c.path) << c.url;
}

TEST(AppSchemeHandler, ShippedFilesByTheirOwnPaths)
{
    struct Case {
        std::string_view key;
        std::string_view mime_type;
    };
    constexpr Case cases[] = {
        { "/icon.svg", "image/svg+xml" },
        { "/favicon.svg", "image/svg+xml" },
        { "/favicon.ico", "image/vnd.microsoft.icon" },
        { "/manifest.json", "application/json" },
        { "/workbox-4754cb34.js", "text/javascript" },
        { "/sw.js", "text/javascript" },
        { "/fonts/NotoSansGeorgian-Regular.ttf", "application/font-sfnt" },
        { "/downloads/.gitkeep", "text/html" },
    };
    auto handler = handler_for(product_asset_table());
    for (auto const& c : cases) {
        SCOPED_TRACE(c.key);
        auto response = get(handler, "shell://localhost" + std::string(c.key));
        expect_well_formed(response);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(header(response, "Content-Type"), c.mime_type);
        EXPECT_TRUE(header_values(response, "Content-Security-Policy").empty());
        EXPECT_EQ(response.body, store_file(product_asset_table(), c.key));
    }
}

TEST(AppSchemeHandler, RequestUrlsAndTheirAnswers)
{
    struct Case {
        std::string url;
        std::uint16_t status;
        std::string body_or_key; // a failure's text, or the key whose file is served
    };
    using namespace std::string_literals;
    Case const cases[] = {
        { "shell://localhost/sw.js", 200, "/sw.js" },
        { "shell://localhost/sw.js?v=2", 200, "/sw.js" },
        { "shell://localhost/sw.js#fragment", 200, "/sw.js" },
        { "shell://localhost/sw.js/", 200, "/sw.js" },
        { "shell://localhost//sw.js", 200, "/sw.js" }, // one leading slash is dropped, the other starts the key
        { "shell://localhost/%73w.js", 200, "/sw.js" },
        { "shell://localhost/fonts%2FNotoSansGeorgian-Regular.ttf", 200, "/fonts/NotoSansGeorgian-Regular.ttf" },
        { "shell://localhost", 500, "asset not found: index.html" },
        { "shell://localhost/", 500, "asset not found: index.html" },
        { "shell://localhost?sw.js", 500, "asset not found: index.html" },
        { "shell://other/sw.js", 500, "asset not found: index.html" },
        { "SHELL://localhost/sw.js", 500, "asset not found: index.html" },
        { "https://app.orvelant.com/sw.js", 500, "asset not found: index.html" },
        { "", 500, "asset not found: index.html" },
        { "shell://localhost//", 500, "asset not found: " },
        { "shell://localhostfoo/sw.js", 500, "asset not found: foo/sw.js" },
        { "shell://localhost:443/sw.js", 500, "asset not found: :443/sw.js" },
        { "shell://localhost/sw", 500, "asset not found: sw" },
        { "shell://localhost/SW.JS", 500, "asset not found: SW.JS" },
        { "shell://localhost/sw.js//", 500, "asset not found: sw.js/" },
        { "shell://localhost/fonts/../sw.js", 500, "asset not found: fonts/../sw.js" },
        { "shell://localhost/fonts/%2e%2e/sw.js", 500, "asset not found: fonts/../sw.js" },
        { "shell://localhost/./sw.js", 500, "asset not found: ./sw.js" },
        { "shell://localhost/../../etc/passwd", 500, "asset not found: ../../etc/passwd" },
        { "shell://localhost/%2e%2e%2f%2e%2e%2fetc%2fpasswd", 500, "asset not found: ../../etc/passwd" },
        { "shell://localhost/fonts//NotoSansGeorgian-Regular.ttf", 500, "asset not found: fonts//NotoSansGeorgian-Regular.ttf" },
        { "shell://localhost/with%20space.txt", 500, "asset not found: with space.txt" },
        { "shell://localhost/%", 500, "asset not found: %" },
        { "shell://localhost/%4", 500, "asset not found: %4" },
        { "shell://localhost/%zz%4G", 500, "asset not found: %zz%4G" },
        { "shell://localhost/%25", 500, "asset not found: %" },
        { "shell://localhost/%FF.js", 500, "asset not found: \xEF\xBF\xBD.js" },
        { "shell://localhost/\xC3(", 500, "asset not found: \xEF\xBF\xBD(" },
        { "shell://localhost/%00", 500, "asset not found: \0"s },
    };
    auto handler = handler_for(product_asset_table());
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        auto response = get(handler, c.url);
        expect_well_formed(response);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.status == 200 ? store_file(product_asset_table(), c.body_or_key) : c.body_or_key);
    }
}

TEST(AppSchemeHandler, HugePathsAreAnsweredLikeAnyOther)
{
    auto handler = handler_for(product_asset_table());
    std::string long_name(1 << 20, 'a');
    auto response = get(handler, "shell://localhost/" + long_name);
    expect_well_formed(response);
    EXPECT_EQ(response.body, "asset not found: " + long_name);

    std::string encoded;
    for (int i = 0; i < 100000; ++i)
        encoded += "%2F..";
    response = get(handler, "shell://localhost/" + encoded + "/sw.js");
    expect_well_formed(response);
    EXPECT_EQ(response.status, 500);
}

TEST(AppSchemeHandler, MethodHeadersAndBodyDoNotMatter)
{
    auto handler = handler_for(product_asset_table());
    for (std::string url : { "shell://localhost/manifest.json", "shell://localhost/missing" }) {
        auto expected = get(handler, url);
        for (std::string method : { "POST", "HEAD", "PUT", "OPTIONS", "" }) {
            auto response = handler.handle({ method, url, { { "Range", "bytes=0-9" }, { "Origin", "null" } }, "body" });
            EXPECT_EQ(response.status, expected.status) << method;
            EXPECT_EQ(response.headers, expected.headers) << method;
            EXPECT_EQ(response.body, expected.body) << method;
        }
    }
}

TEST(AppSchemeHandler, ConfiguredHeadersGoOnlyOnSuccess)
{
    auto policy = product_security_policy();
    policy.headers = HeaderList { { "Cross-Origin-Opener-Policy", "same-origin" } };
    auto handler = handler_for(product_asset_table(), policy);

    auto found = get(handler, "shell://localhost/manifest.json");
    ASSERT_EQ(found.status, 200);
    EXPECT_EQ(found.headers.front(), (std::pair<std::string, std::string>("Cross-Origin-Opener-Policy", "same-origin")));

    auto missing = get(handler, "shell://localhost/missing");
    EXPECT_EQ(missing.status, 500);
    EXPECT_TRUE(header_values(missing, "Cross-Origin-Opener-Policy").empty());
}

TEST(AppSchemeHandler, FallbackCandidatesInOrder)
{
    struct Case {
        std::string url;
        std::string_view served_key;
        std::string_view mime_type;
    };
    Case const cases[] = {
        { "shell://localhost/plain", "/plain", "text/html" },                 // the path itself before "plain.html"
        { "shell://localhost/guide", "/guide.html", "text/html" },            // ".html" before "/index.html"
        { "shell://localhost/manual", "/manual/index.html", "text/html" },    // then "/index.html"
        { "shell://localhost/manual/", "/manual/index.html", "text/html" },
        { "shell://localhost/nothing/here", "/index.html", "text/html" },     // finally the root page
        { "shell://localhost/", "/index.html", "text/html" },
        { "shell://localhost/notes.txt", "/notes.txt.html", "text/plain" },   // type of the requested path
        { "shell://localhost/with%20space.txt", "/with space.txt", "text/plain" },
        { "shell://localhost/caf%C3%A9.txt", "/caf\xC3\xA9.txt", "text/plain" },
        { "shell://localhost/caf\xC3\xA9.txt", "/caf\xC3\xA9.txt", "text/plain" },
    };
    auto handler = handler_for(fixture_asset_table());
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        auto response = get(handler, c.url);
        expect_well_formed(response);
        ASSERT_EQ(response.status, 200);
        EXPECT_EQ(header(response, "Content-Type"), c.mime_type);
        bool html = c.served_key.ends_with(".html");
        EXPECT_EQ(header_values(response, "Content-Security-Policy").size(), html ? 1u : 0u);
        auto stored = store_file(fixture_asset_table(), c.served_key);
        if (html && stored.find("__SHELL_") != std::string::npos)
            continue; // nonces make the body differ; the policy test covers it
        EXPECT_EQ(response.body, stored);
    }
}

TEST(AppSchemeHandler, HtmlGetsNoncesAndHashesInItsPolicy)
{
    auto handler = handler_for(fixture_asset_table());
    auto response = get(handler, "shell://localhost/index.html");
    expect_well_formed(response);
    ASSERT_EQ(response.status, 200);
    EXPECT_EQ(header(response, "Content-Type"), "text/html");
    auto csp = header(response, "Content-Security-Policy");
    ASSERT_TRUE(csp);
    auto served = directive_map_of(*csp);

    // The nonces in the page, in order.
    std::vector<std::string> script_nonces;
    std::vector<std::string> style_nonces;
    std::regex nonce_attribute("<(script|style)[^>]* nonce=\"([0-9]+)\"");
    for (std::sregex_iterator it(response.body.begin(), response.body.end(), nonce_attribute), end; it != end; ++it)
        ((*it)[1] == "script" ? script_nonces : style_nonces).push_back((*it)[2]);
    ASSERT_EQ(script_nonces.size(), 2u);
    ASSERT_EQ(style_nonces.size(), 1u);
    EXPECT_NE(script_nonces[0], script_nonces[1]);
    EXPECT_EQ(response.body.find("__SHELL_"), std::string::npos);

    auto expected = directive_map_of(product_content_security_policy());
    auto& script_src = expected["script-src"];
    script_src.insert(script_src.end(),
        { "'nonce-" + script_nonces[0] + "'", "'nonce-" + script_nonces[1] + "'",
            "'sha256-A37NHbOMIwwkh4fmD9e/wMsBAbGHtZU1tudIO+di01A='", "'sha256-tdVGdT0zcJ3/UIpvLC5Uf0MiZ/uwW2jT2nT6X3van3o='",
            "'sha256-asm8aAmFS8uQhg2Eqy2o33b0pmZM8bVE6479NcKZ0mk='" });
    auto& style_src = expected["style-src"];
    style_src.insert(style_src.end(),
        { "'nonce-" + style_nonces[0] + "'", "'sha256-Pme0qVBbJGACcvHOa2d2xK4uveiPdlWdSipR9gLYAMQ='" });
    EXPECT_EQ(served, expected);

    // Nonces are drawn afresh for every response.
    auto again = get(handler, "shell://localhost/index.html");
    EXPECT_NE(again.body, response.body);
}

TEST(AppSchemeHandler, ForbiddenDirectivesKeepTheirTokensAndSources)
{
    auto configured = directive_map_of(product_content_security_policy());
    struct Case {
        std::string name;
        ForbidPolicyModification forbidden;
        bool script_modified;
        bool style_modified;
    };
    Case const cases[] = {
        { "script-src forbidden", std::vector<std::string> { "script-src" }, false, true },
        { "style-src forbidden", std::vector<std::string> { "style-src" }, true, false },
        { "all forbidden", true, false, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto policy = product_security_policy();
        policy.dangerous_disable_asset_csp_modification = c.forbidden;
        auto response = get(handler_for(fixture_asset_table(), policy), "shell://localhost/index.html");
        auto served = directive_map_of(header(response, "Content-Security-Policy").value());
        EXPECT_EQ(served.at("script-src") != configured.at("script-src"), c.script_modified);
        EXPECT_EQ(served.at("style-src") != configured.at("style-src"), c.style_modified);
        EXPECT_EQ(response.body.find("__SHELL_SCRIPT_NONCE__") == std::string::npos, c.script_modified);
        EXPECT_EQ(response.body.find("__SHELL_STYLE_NONCE__") == std::string::npos, c.style_modified);
    }
}

TEST(AppSchemeHandler, WithoutPolicyHtmlIsServedAsStored)
{
    auto policy = product_security_policy();
    policy.csp.reset();
    auto response = get(handler_for(fixture_asset_table(), policy), "shell://localhost/index.html");
    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(header_values(response, "Content-Security-Policy").empty());
    EXPECT_EQ(response.body, store_file(fixture_asset_table(), "/index.html"));
}

}
