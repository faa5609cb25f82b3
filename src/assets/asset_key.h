#pragma once

#include <string>
#include <string_view>

namespace orvelant {

// The store key of a path: "/" put in front unless already there, invalid UTF-8
// replaced by U+FFFD, nothing else changed ("." and ".." segments stay).
std::string make_asset_key(std::string_view path);

}
