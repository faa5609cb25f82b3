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

// Absolute URLs keep their text and are told apart by scheme; anything that does not
// parse as an absolute URL is a path into the embedded assets.
WindowUrl classify_window_url(std::string_view text);

// For URLs that must be absolute (the compiled-in main window URL, a proxy URL): fails
// with a description of what is wrong with the text.
std::expected<WindowUrl, std::string> parse_external_url(std::string_view text);

}
