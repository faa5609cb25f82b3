#include "assets/csp_directives.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>

namespace orvelant {

namespace {

using Sources = std::vector<std::string>;

bool is_nonce_number(std::string_view text)
{
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}

TEST(DirectiveMap, PolicyTextSplitsIntoDirectivesAndSources)
{
    auto directives = directive_map_of(std::string("  default-src 'self' https://a.example ;img-src data:; sandbox;; "));
    EXPECT_EQ(directives, (DirectiveMap {
                              { "default-src", { "'self'", "https://a.example" } },
                              { "img-src", { "data:" } },
                              { "sandbox", {} },
                          }));
}

TEST(DirectiveMap, PolicyMapIsTakenAsItIs)
{
    std::map<std::string, std::vector<std::string>> policy { { "script-src", { "'none'" } }, { "frame-src", {} } };
    EXPECT_EQ(directive_map_of(policy), (DirectiveMap { { "script-src", { "'none'" } }, { "frame-src", {} } }));
}

TEST(DirectiveMap, WrittenBackAsText)
{
    EXPECT_EQ(policy_text_of({}), "");
    EXPECT_EQ(policy_text_of({ { "script-src", { "'self'", "https:" } } }), "script-src 'self' https:");
    // A directive without sources keeps the space after its name.
    EXPECT_EQ(policy_text_of({ { "sandbox", {} } }), "sandbox ");

    DirectiveMap two { { "a", { "x" } }, { "b", { "y", "z" } } };
    auto text = policy_text_of(two);
    EXPECT_TRUE(text == "a x; b y z" || text == "b y z; a x") << text;
    EXPECT_EQ(directive_map_of(text), two);
}

TEST(ReplaceNonceTokens, EachTokenGetsItsOwnNonce)
{
    std::string html = "<script nonce=\"TOKEN\"></script><script nonce=\"TOKEN\"></script>";
    DirectiveMap directives { { "script-src", { "'self'", "https:" } } };
    std::string_view const hashes[] = { "'sha256-one'", "'sha256-two'" };

    replace_nonce_tokens(html, "TOKEN", directives, "script-src", hashes);

    auto const& sources = directives.at("script-src");
    ASSERT_EQ(sources.size(), 6u);
    EXPECT_EQ(sources[0], "'self'");
    EXPECT_EQ(sources[1], "https:");
    std::string nonces[2];
    for (int i = 0; i < 2; ++i) {
        auto const& source = sources[2 + i];
        ASSERT_TRUE(source.starts_with("'nonce-") && source.ends_with("'")) << source;
        nonces[i] = source.substr(7, source.size() - 8);
        EXPECT_TRUE(is_nonce_number(nonces[i])) << nonces[i];
    }
    EXPECT_NE(nonces[0], nonces[1]);
    EXPECT_EQ(sources[4], "'sha256-one'");
    EXPECT_EQ(sources[5], "'sha256-two'");
    EXPECT_EQ(html, "<script nonce=\"" + nonces[0] + "\"></script><script nonce=\"" + nonces[1] + "\"></script>");
}

TEST(ReplaceNonceTokens, SourcesAreAddedOnlyWhenThereIsSomethingToAdd)
{
    struct Case {
        std::string name;
        std::string html;
        DirectiveMap directives;
        std::vector<std::string_view> hashes;
        std::string expected_html;
        DirectiveMap expected;
    };
    Case const cases[] = {
        { "no token, no hashes: untouched", "<p>", { { "style-src", { "https:" } } }, {}, "<p>", { { "style-src", { "https:" } } } },
        { "no token, no hashes: no directive created", "<p>", {}, {}, "<p>", {} },
        { "hashes only", "<p>", { { "script-src", { "https:" } } }, { "'sha256-h'" }, "<p>",
            { { "script-src", { "https:", "'self'", "'sha256-h'" } } } },
        { "absent directive is created", "<p>", { { "img-src", { "data:" } } }, { "'sha256-h'" }, "<p>",
            { { "img-src", { "data:" } }, { "script-src", { "'self'", "'sha256-h'" } } } },
        { "'self' is not repeated", "<p>", { { "script-src", { "https:", "'self'" } } }, { "'sha256-h'" }, "<p>",
            { { "script-src", { "https:", "'self'", "'sha256-h'" } } } },
    };
    for (auto c : cases) {
        replace_nonce_tokens(c.html, "TOKEN", c.directives, "script-src", c.hashes);
        EXPECT_EQ(c.html, c.expected_html) << c.name;
        EXPECT_EQ(c.directives, c.expected) << c.name;
    }
}

TEST(ReplaceNonceTokens, OccurrencesDoNotOverlap)
{
    std::string html = "aaa";
    DirectiveMap directives;
    replace_nonce_tokens(html, "aa", directives, "script-src", {});
    auto const& sources = directives.at("script-src");
    ASSERT_EQ(sources.size(), 2u); // 'self' and one nonce
    auto nonce = sources[1].substr(7, sources[1].size() - 8);
    EXPECT_EQ(html, nonce + "a");
}

}
