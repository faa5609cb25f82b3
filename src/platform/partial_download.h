#pragma once

#include <string_view>

namespace orvelant {

// The engine writes a download under its destination's name with this added, and renames
// the file when it is complete; the partial name must be as free as the destination.
inline constexpr std::string_view partial_download_suffix = ".wkdownload";

}
