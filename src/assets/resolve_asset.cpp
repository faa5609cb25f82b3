#include "assets/resolve_asset.h"

#include "assets/asset_key.h"
#include "assets/asset_store.h"
#include "assets/csp_directives.h"
#include "assets/mime_type.h"
#include "platform/text/percent_decoding.h"
#include "platform/text/utf8_text.h"
#include "config/security_policy.h"

namespace orvelant {

namespace {

std::string cleaned_path_of(std::string_view path)
{
    if (path.ends_with('/'))
        path.remove_suffix(1);
    auto decoded = to_valid_utf8(percent_decode(path));
    if (decoded.empty())
        return "index.html";
    if (decoded.starts_with('/'))
        decoded.erase(0, 1);
    return decoded;
}

struct FoundAsset {
    std::string key;
    std::string bytes;
};

std::optional<FoundAsset> find_asset(AssetStore const& store, std::string const& cleaned_path)
{
    // The suffixes are ASCII and never start the key, so keying the path once equals
    // keying each candidate.
    auto const path_key = make_asset_key(cleaned_path);
    for (std::string_view suffix : { "", ".html", "/index.html" }) {
        auto key = path_key + std::string(suffix);
        if (auto bytes = store.get(key))
            return FoundAsset { std::move(key), std::move(*bytes) };
    }
    if (auto bytes = store.get("/index.html"))
        return FoundAsset { "/index.html", std::move(*bytes) };
    return std::nullopt;
}

// Puts this response's nonces into the HTML and returns the policy that admits them
// together with the hashes of the store's scripts and styles.
std::string apply_policy(std::string& html, AssetStore const& store, std::string const& key,
    SecurityPolicy const& policy, ContentSecurityPolicy const& csp)
{
    auto directives = directive_map_of(csp);
    std::vector<std::string_view> script_hashes;
    std::vector<std::string_view> style_hashes;
    auto hashes = store.csp_hashes_for(key);
    for (auto const& hash : hashes)
        (hash.kind == CspHashKind::Script ? script_hashes : style_hashes).push_back(hash.source);

    if (!policy.modification_forbidden_for("script-src"))
        replace_nonce_tokens(html, "__SHELL_SCRIPT_NONCE__", directives, "script-src", script_hashes);
    if (!policy.modification_forbidden_for("style-src"))
        replace_nonce_tokens(html, "__SHELL_STYLE_NONCE__", directives, "style-src", style_hashes);
    return policy_text_of(directives);
}

}

std::expected<AssetResponse, AssetError> resolve_asset(
    AssetStore const& store, SecurityPolicy const& policy, std::string_view path)
{
    auto cleaned_path = cleaned_path_of(path);
    auto found = find_asset(store, cleaned_path);
    if (!found)
        return std::unexpected(AssetError { std::move(cleaned_path) });

    AssetResponse response;
    if (found->key.ends_with(".html")) {
        response.bytes = to_valid_utf8(found->bytes);
        if (policy.csp)
            response.csp = apply_policy(response.bytes, store, found->key, policy, *policy.csp);
    } else {
        response.bytes = std::move(found->bytes);
    }
    // The requested path decides, not the key a fallback found.
    response.mime_type = choose_mime_type(response.bytes, cleaned_path);
    return response;
}

}
