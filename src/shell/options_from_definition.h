#pragma once

#include "config/window_definition.h"
#include "platform/web_view_options.h"
#include "platform/window_options.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

namespace orvelant {

inline constexpr char const* app_scheme_origin = "shell://localhost";

// The native-window half of a definition. `default_icon` is attached when the
// definition carries none.
WindowOptions window_options_from(WindowDefinition const&, std::span<std::uint8_t const> default_icon);

// The URL a web view loads: external and custom-protocol URLs unchanged, app paths under
// the app scheme ("index.html" is the bare origin). Data URLs are refused.
std::expected<std::string, std::string> resolve_web_view_url(WindowUrl const&);

struct WebViewPaths {
    // The application's per-user data folder ($XDG_DATA_HOME/<identifier> on Linux).
    std::filesystem::path app_data_dir;
    // Its per-user cache folder ($XDG_CACHE_HOME/<identifier> on Linux). Empty: caches
    // stay in "cache" inside the data folder.
    std::filesystem::path app_cache_dir;
};

std::expected<WebViewOptions, std::string> web_view_options_from(WindowDefinition const&, WebViewPaths const&);

}
