#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace orvelant {

// The per-user data folder by the XDG base-directory rules: $XDG_DATA_HOME when it is an
// absolute path (a relative one is to be ignored, or data would land wherever the process
// was started), else ~/.local/share. Nothing when neither is known.
std::optional<std::filesystem::path> xdg_data_home(
    std::optional<std::string_view> xdg_data_home_variable, std::optional<std::string_view> home);

// The user's Downloads folder: the one XDG user-dirs names, else ~/Downloads, whether or
// not it exists yet (a missing one is made when a download needs it).
std::optional<std::filesystem::path> xdg_downloads_folder(
    std::optional<std::string_view> user_dirs_download, std::optional<std::string_view> home);

}
