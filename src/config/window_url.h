#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace orvelant {

// The page a window's web view loads.
struct WindowUrl {
    enum class Kind {
        // An absolute http or https URL, loaded unchanged.
        External,
        // A relative path, served from the embedded assets through the app scheme.
        AppPath,
        // An absolute URL with any other scheme, loaded unchanged.
        CustomProtocol,
    };

    Kind kind { Kind::AppPath };
    std::string text { "index.html" };

    bool operator==(WindowUrl const&) const = default;
};

// What a web engine takes for an absolute URL (surrounding spaces, tabs and line breaks
// dropped; spaces, non-ASCII and other characters a strict parser refuses percent-encoded)
// is one, told apart by scheme, and keeps that cleaned text; anything else is a path into
// the embedded assets, kept as written.
WindowUrl classify_window_url(std::string_view text);

// For URLs that must be absolute (the compiled-in main window URL, a proxy URL): fails
// with a description of what is wrong with the text.
std::expected<WindowUrl, std::string> parse_external_url(std::string_view text);

}
