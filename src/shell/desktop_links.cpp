#include "shell/desktop_links.h"

#include "platform/text/ascii_case.h"

#include <array>

namespace orvelant {

namespace {

constexpr std::array<std::string_view, 2> desktop_schemes { "mailto", "tel" };

}

bool belongs_to_desktop(std::string_view url)
{
    auto colon = url.find(':');
    if (colon == std::string_view::npos)
        return false;
    auto scheme = ascii_lowercase(url.substr(0, colon));
    for (auto known : desktop_schemes) {
        if (scheme == known)
            return true;
    }
    return false;
}

}
