#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orvelant {

// The folders pages may ask for by number.
enum class BaseDirectory : std::uint16_t {
    Audio = 1,
    Cache,
    Config,
    Data,
    LocalData,
    Document,
    Download,
    Picture,
    Public,
    Video,
    Resource,
    Temp,
    AppConfig,
    AppData,
    AppLocalData,
    AppCache,
    AppLog,
    Desktop,
    Executable,
    Font,
    Home,
    Runtime,
    Template,
};

std::optional<BaseDirectory> base_directory_from_code(std::uint16_t);

// The user's folders as the XDG base-directory and user-dirs rules give them.
struct UserFolders {
    std::optional<std::filesystem::path> home;
    std::optional<std::filesystem::path> config_home;
    std::optional<std::filesystem::path> data_home;
    std::optional<std::filesystem::path> cache_home;
    std::optional<std::filesystem::path> state_home;
    std::optional<std::filesystem::path> runtime_dir;
    std::optional<std::filesystem::path> temp;
    // By the user-dirs name: "DESKTOP", "DOWNLOAD", "MUSIC"...
    std::map<std::string, std::filesystem::path, std::less<>> user_dirs;
};

using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The base folders from the environment; `account_home` (the password database's) stands
// in for an unset or relative HOME. Relative or empty XDG values are ignored.
UserFolders xdg_base_folders(EnvironmentLookup const&, std::optional<std::string> const& account_home);

// The entries of a user-dirs.dirs file: `XDG_<NAME>_DIR="$HOME/…"` or `="/…"`; other
// lines are ignored.
std::map<std::string, std::filesystem::path, std::less<>> parse_user_dirs(std::string_view text, std::filesystem::path const& home);

// Whether resolving `directory` reads the user-dirs file.
bool uses_user_dirs(BaseDirectory);

// The absolute folder, or "unknown path" when this system has none for it. A user
// folder missing from the user-dirs file is its conventional folder in the home folder
// when `is_directory` finds it there.
std::expected<std::filesystem::path, std::string> resolve_base_directory(BaseDirectory, UserFolders const&,
    std::string_view identifier, std::function<bool(std::filesystem::path const&)> const& is_directory);

}
