#pragma once

#include <string_view>

namespace orvelant {

// Whether a link's URL belongs to a program of the desktop rather than to a web view
// (mailto:, tel:): a page would only fail to load it and lose what the user was doing.
bool belongs_to_desktop(std::string_view url);

}
