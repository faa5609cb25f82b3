// Any URL text in, exactly one well-formed answer out, and never a byte from
// outside the store. The first input byte picks the table and whether the URL
// starts with the app scheme's prefix; the rest is the URL text.

#include "assets/app_scheme_handler.h"
#include "assets/product_assets.h"
#include "config/security_policy.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace orvelant {
AssetTable fixture_asset_table();
}

namespace {

using namespace orvelant;

constexpr std::string_view origin = "https://app.orvelant.com";

struct Served {
    AssetStore store;
    AppSchemeHandler handler;
    std::set<std::string> files; // every file the store holds, decompressed
};

Served served_from(AssetTable table)
{
    AssetStore store(table);
    std::set<std::string> files;
    for (auto const& entry : store.entries())
        files.insert(store.get(entry.key).value());
    return { store, AppSchemeHandler(store, std::make_shared<SecurityPolicy const>(product_security_policy()), std::string(origin)), files };
}

[[noreturn]] void fail(char const* what, std::string_view url)
{
    std::fprintf(stderr, "%s for URL of %zu bytes\n", what, url.size());
    std::abort();
}

std::size_t count_headers(SchemeResponse const& response, std::string_view name, std::string_view value = {})
{
    std::size_t count = 0;
    for (auto const& [key, text] : response.headers)
        count += key == name && (value.empty() || text == value);
    return count;
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static Served const product = served_from(product_asset_table());
    static Served const fixture = served_from(fixture_asset_table());
    if (size == 0)
        return 0;

    auto const& served = (data[0] & 1) ? fixture : product;
    std::string url((data[0] & 2) ? "shell://localhost" : "");
    url.append(reinterpret_cast<char const*>(data + 1), size - 1);

    auto response = served.handler.handle({ "GET", url, {}, {} });

    if (count_headers(response, "Access-Control-Allow-Origin") != 1 || count_headers(response, "Access-Control-Allow-Origin", origin) != 1)
        fail("no single window-origin header", url);
    if (count_headers(response, "Content-Type") != 1)
        fail("no single Content-Type", url);
    bool html = count_headers(response, "Content-Security-Policy") == 1;
    switch (response.status) {
    case 200:
        if (html ? response.body.find("__SHELL_") != std::string::npos : !served.files.contains(response.body))
            fail("a body that is no stored file", url);
        break;
    case 500:
        if (response.headers.size() != 2 || count_headers(response, "Content-Type", "text/plain") != 1
            || !response.body.starts_with("asset not found: "))
            fail("a malformed failure", url);
        break;
    default:
        fail("an unknown status", url);
    }
    return 0;
}
