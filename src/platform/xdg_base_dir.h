#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace orvelant {

// One base folder of the XDG Base Directory rules: the variable's value (`value`, null
// when unset) when it is an absolute path. The rules say a relative value is invalid and
// to be ignored, as is an empty one; then it is `default_below_home` under the home
// folder. Nothing when there is no usable home folder either.
std::optional<std::filesystem::path> xdg_base_dir(char const* value, char const* home, std::string_view default_below_home);

}
