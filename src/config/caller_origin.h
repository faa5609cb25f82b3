#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvelant {

// A page the shell serves itself.
struct LocalOrigin {
    bool operator==(LocalOrigin const&) const = default;
};

// Any other page, with the URL it was loaded from.
struct RemoteOrigin {
    std::string url;

    bool operator==(RemoteOrigin const&) const = default;
};

using CallerOrigin = std::variant<LocalOrigin, RemoteOrigin>;

// What makes a page local, tried in this order.
struct LocalOriginRules {
    // The app scheme's origin: its scheme and host make a page local.
    std::string app_origin;
    // Pages on the base URL's scheme, host and port are local too. The base is the
    // front-end location when that is a URL, otherwise the app origin.
    std::string base_url;
    // Schemes the application registers for itself.
    std::vector<std::string> custom_schemes;
};

// This build's rules: the front end is a folder, so the base is the app origin, and the
// application registers no schemes; a page is local exactly on shell://localhost.
LocalOriginRules product_local_origin_rules();

// Classifies the URL of a calling page. Schemes and hosts compare without regard to
// letter case, as URL parsers normalise them. A URL that does not parse is remote.
CallerOrigin classify_origin(std::string_view url, LocalOriginRules const& rules);
CallerOrigin classify_origin(std::string_view url);

}
