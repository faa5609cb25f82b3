#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace orvelant {

class AssetStore;
struct SecurityPolicy;

struct AssetResponse {
    std::string bytes;
    std::string mime_type;
    // The Content-Security-Policy header value; only HTML files carry one.
    std::optional<std::string> csp;
};

struct AssetError {
    std::string cleaned_path;

    std::string text() const { return "asset not found: " + cleaned_path; }
};

// The asset a request path (the URL text after "shell://localhost") names: the path
// without one trailing "/", percent-decoded, without its leading "/" ("index.html"
// if nothing is left), tried as itself, with ".html", with "/index.html", and
// finally as "index.html". HTML gets the policy with fresh nonces and the store's hashes.
std::expected<AssetResponse, AssetError> resolve_asset(
    AssetStore const& store, SecurityPolicy const& policy, std::string_view path);

}
