#include "assets/asset_key.h"
#include "assets/asset_store.h"
#include "assets/product_assets.h"
#include "fixture_assets.h"

#include <gtest/gtest.h>

#include <array>

namespace orvelant {

namespace {

struct ProductRow {
    std::string_view key;
    std::size_t size;
};

constexpr ProductRow product_rows[] = {
    { "/icon.svg", 279 },
    { "/manifest.json", 529 },
    { "/favicon.ico", 279 },
    { "/workbox-4754cb34.js", 23578 },
    // Our web build's service worker: its precache list is ours, so its size too.
    { "/sw.js", 17392 },
    { "/favicon.svg", 279 },
    // Noto Sans Georgian 2.001 as Debian's fonts-noto-core ships it.
    { "/fonts/NotoSansGeorgian-Regular.ttf", 53072 },
    { "/downloads/.gitkeep", 0 },
};

bool same_bytes(std::span<unsigned char const> a, std::span<unsigned char const> b)
{
    return std::ranges::equal(a, b);
}

}

TEST(ProductAssets, RowsInStoredOrderDecompressToTheirFiles)
{
    AssetStore store(product_asset_table());
    auto entries = store.entries();
    ASSERT_EQ(entries.size(), std::size(product_rows));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(product_rows[i].key);
        EXPECT_EQ(entries[i].key, product_rows[i].key);
        auto content = store.get(entries[i].key);
        ASSERT_TRUE(content);
        EXPECT_EQ(content->size(), product_rows[i].size);
    }
}

TEST(ProductAssets, IconNamesShareOneStoredStream)
{
    AssetStore store(product_asset_table());
    auto entries = store.entries();
    ASSERT_EQ(entries.size(), std::size(product_rows));
    EXPECT_EQ(entries[0].stored.data(), entries[2].stored.data());
    EXPECT_EQ(entries[0].stored.data(), entries[5].stored.data());
    // Every other row has bytes of its own.
    for (std::size_t i : { 1, 3, 4, 6, 7 })
        EXPECT_FALSE(same_bytes(entries[0].stored, entries[i].stored)) << entries[i].key;

    auto icon = store.get("/icon.svg");
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->starts_with("<svg"));
    EXPECT_EQ(store.get("/favicon.ico"), icon);
    EXPECT_EQ(store.get("/favicon.svg"), icon);
}

TEST(ProductAssets, PlaceholderIsFoundEmpty)
{
    AssetStore store(product_asset_table());
    auto placeholder = store.get("/downloads/.gitkeep");
    ASSERT_TRUE(placeholder.has_value());
    EXPECT_TRUE(placeholder->empty());
}

TEST(ProductAssets, OnlyExactKeysAreFound)
{
    AssetStore store(product_asset_table());
    EXPECT_TRUE(store.get("/sw.js"));
    for (std::string_view key : { "/index.html", "/", "", "/SW.JS", "/Sw.js", "sw.js", "/fonts/../sw.js", "//sw.js",
             "/./sw.js", "/sw.js/", "/sw.js ", "/sw", "/fonts", "/fonts/" }) {
        EXPECT_FALSE(store.get(key)) << key;
    }
    EXPECT_TRUE(store.get(make_asset_key("sw.js")));
}

TEST(ProductAssets, EveryKeyGetsTheTwoScriptHashes)
{
    AssetStore store(product_asset_table());
    for (std::string_view key : { "/index.html", "/sw.js", "" }) {
        auto hashes = store.csp_hashes_for(key);
        ASSERT_EQ(hashes.size(), 2u) << key;
        EXPECT_EQ(hashes[0].kind, CspHashKind::Script);
        EXPECT_EQ(hashes[0].source, "'sha256-Yxhi14yvDRYmJO44B4mA2Ont8qpb+OLLUfw7pMTaBSY='");
        EXPECT_EQ(hashes[1].kind, CspHashKind::Script);
        // The digest of public/sw.js as the web build writes it (reproducible byte for byte).
        EXPECT_EQ(hashes[1].source, "'sha256-1e3lQyZvGZRbTvOZ+HaUODRDSy6+XcQdVCDkvlY1jrk='");
    }
}

TEST(FixtureAssets, HtmlHashesFollowTheGlobalOnes)
{
    AssetStore store(fixture_asset_table());
    // Digests taken independently (openssl dgst -sha256 -binary | base64).
    constexpr std::string_view a_js = "'sha256-A37NHbOMIwwkh4fmD9e/wMsBAbGHtZU1tudIO+di01A='";
    constexpr std::string_view b_js = "'sha256-tdVGdT0zcJ3/UIpvLC5Uf0MiZ/uwW2jT2nT6X3van3o='";
    constexpr std::string_view inline_style = "'sha256-Pme0qVBbJGACcvHOa2d2xK4uveiPdlWdSipR9gLYAMQ='";
    constexpr std::string_view inline_script = "'sha256-asm8aAmFS8uQhg2Eqy2o33b0pmZM8bVE6479NcKZ0mk='";

    auto hashes = store.csp_hashes_for("/index.html");
    ASSERT_EQ(hashes.size(), 4u);
    EXPECT_EQ(hashes[0].source, a_js);
    EXPECT_EQ(hashes[1].source, b_js);
    EXPECT_EQ(hashes[2].kind, CspHashKind::Style);
    EXPECT_EQ(hashes[2].source, inline_style);
    EXPECT_EQ(hashes[3].kind, CspHashKind::Script);
    EXPECT_EQ(hashes[3].source, inline_script);

    // Comments and external scripts contribute nothing; tag names match in any case;
    // a ">" inside a quoted attribute does not end the tag.
    auto scanned = store.csp_hashes_for("/scanner.html");
    ASSERT_EQ(scanned.size(), 4u);
    EXPECT_EQ(scanned[2].kind, CspHashKind::Script);
    EXPECT_EQ(scanned[2].source, "'sha256-aro/cEKybzrDMiygnQO5Z8CjtrA69L/VVr4Ct3bIK3g='"); // upper()
    EXPECT_EQ(scanned[3].kind, CspHashKind::Style);
    EXPECT_EQ(scanned[3].source, "'sha256-gG2yISYereRMiG2lMXrbiUgi0Ubw9p7QCeWcroOvy9Y='"); // p{}

    // The per-file list is matched by exact key only.
    EXPECT_EQ(store.csp_hashes_for("index.html").size(), 2u);
    EXPECT_EQ(store.csp_hashes_for("/guide.html").size(), 2u);
}

TEST(AssetStore, BrokenStreamsAreNotFound)
{
    // "hello" as a Brotli stream (quality 11).
    constexpr std::array<unsigned char, 9> hello { 0x0b, 0x02, 0x80, 0x68, 0x65, 0x6c, 0x6c, 0x6f, 0x03 };
    constexpr std::array<unsigned char, 4> garbage { 0xff, 0xff, 0xff, 0xff };
    std::array<unsigned char, 300> long_garbage {};
    long_garbage.fill(0xA5);
    AssetEntry const entries[] = {
        { "/hello", hello },
        { "/truncated", std::span(hello).first(5) },
        { "/garbage", garbage },
        { "/long-garbage", long_garbage },
        { "/nothing-stored", {} },
    };
    AssetStore store(AssetTable { entries, {}, {} });

    EXPECT_EQ(store.get("/hello"), "hello");
    for (std::string_view key : { "/truncated", "/garbage", "/long-garbage", "/nothing-stored" })
        EXPECT_FALSE(store.get(key)) << key;
}

TEST(AssetStore, LargeFilesDecodeAcrossManyBuffers)
{
    // The font is the largest file: its stream spans several input buffers and its
    // content many output buffers.
    AssetStore store(product_asset_table());
    auto font = store.get("/fonts/NotoSansGeorgian-Regular.ttf");
    ASSERT_TRUE(font);
    EXPECT_GT(font->size(), 4 * 4096u);
    EXPECT_TRUE(font->starts_with(std::string_view("\0\1\0\0", 4)));
}

TEST(AssetStore, CopiesShareTheTable)
{
    AssetStore store(fixture_asset_table());
    AssetStore copy = store;
    EXPECT_EQ(copy.entries().data(), store.entries().data());
    EXPECT_EQ(copy.get("/a.js"), store.get("/a.js"));
}

TEST(AssetKey, LeadingSlashAndValidText)
{
    struct Case {
        std::string_view path;
        std::string_view key;
    };
    constexpr Case cases[] = {
        { "sw.js", "/sw.js" },
        { "/sw.js", "/sw.js" },
        { "", "/" },
        { "/", "/" },
        { "//x", "//x" },
        { "a/../b", "/a/../b" },
        { "Caf\xC3\xA9", "/Caf\xC3\xA9" },
        { "bad\xFF", "/bad\xEF\xBF\xBD" },
        { "\xC3", "/\xEF\xBF\xBD" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(make_asset_key(c.path), c.key) << c.path;
}

}
