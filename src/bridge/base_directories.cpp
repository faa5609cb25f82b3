#include "bridge/base_directories.h"

#include <array>

namespace orvelant {

namespace {

using std::filesystem::path;

enum class Root {
    None,
    Home,
    ConfigHome,
    DataHome,
    CacheHome,
    StateHome,
    RuntimeDir,
    Temp,
    UserDir,
};

struct Rule {
    BaseDirectory directory;
    Root root;
    // For Root::UserDir: the user-dirs name, and the folder used when the file has none.
    std::string_view user_dir;
    std::string_view conventional;
    // Under the application's own folder (the root joined with the identifier).
    bool in_app_folder;
    std::string_view below;
};

constexpr std::array rules {
    Rule { BaseDirectory::Audio, Root::UserDir, "MUSIC", "Music", false, "" },
    Rule { BaseDirectory::Cache, Root::CacheHome, "", "", false, "" },
    Rule { BaseDirectory::Config, Root::ConfigHome, "", "", false, "" },
    Rule { BaseDirectory::Data, Root::DataHome, "", "", false, "" },
    Rule { BaseDirectory::LocalData, Root::DataHome, "", "", false, "" },
    Rule { BaseDirectory::Document, Root::UserDir, "DOCUMENTS", "Documents", false, "" },
    Rule { BaseDirectory::Download, Root::UserDir, "DOWNLOAD", "Downloads", false, "" },
    Rule { BaseDirectory::Picture, Root::UserDir, "PICTURES", "Pictures", false, "" },
    Rule { BaseDirectory::Public, Root::UserDir, "PUBLICSHARE", "Public", false, "" },
    Rule { BaseDirectory::Video, Root::UserDir, "VIDEOS", "Videos", false, "" },
    // Everything the shell ships is compiled into the executable.
    Rule { BaseDirectory::Resource, Root::None, "", "", false, "" },
    Rule { BaseDirectory::Temp, Root::Temp, "", "", false, "" },
    Rule { BaseDirectory::AppConfig, Root::ConfigHome, "", "", true, "" },
    Rule { BaseDirectory::AppData, Root::DataHome, "", "", true, "" },
    Rule { BaseDirectory::AppLocalData, Root::DataHome, "", "", true, "" },
    Rule { BaseDirectory::AppCache, Root::CacheHome, "", "", true, "" },
    // Logs are state in XDG's terms; the application's state folder may hold more.
    Rule { BaseDirectory::AppLog, Root::StateHome, "", "", true, "logs" },
    Rule { BaseDirectory::Desktop, Root::UserDir, "DESKTOP", "Desktop", false, "" },
    Rule { BaseDirectory::Executable, Root::Home, "", "", false, ".local/bin" },
    Rule { BaseDirectory::Font, Root::DataHome, "", "", false, "fonts" },
    Rule { BaseDirectory::Home, Root::Home, "", "", false, "" },
    Rule { BaseDirectory::Runtime, Root::RuntimeDir, "", "", false, "" },
    Rule { BaseDirectory::Template, Root::UserDir, "TEMPLATES", "Templates", false, "" },
};

static_assert([] {
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (static_cast<std::size_t>(rules[i].directory) != i + 1)
            return false;
    }
    return true;
}(), "the rules are indexed by code");

Rule const& rule_for(BaseDirectory directory)
{
    return rules[static_cast<std::size_t>(directory) - 1];
}

std::optional<path> absolute_value(EnvironmentLookup const& lookup, std::string_view name)
{
    auto value = lookup(name);
    if (!value || value->empty() || !value->starts_with('/'))
        return std::nullopt;
    return path(*value);
}

std::optional<path> xdg_home(EnvironmentLookup const& lookup, std::string_view name, std::optional<path> const& home, std::string_view fallback)
{
    if (auto value = absolute_value(lookup, name))
        return value;
    if (!home)
        return std::nullopt;
    return *home / fallback;
}

std::string_view trim(std::string_view text)
{
    auto const blank = " \t\r";
    auto first = text.find_first_not_of(blank);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

// The user-dirs file is written for the shell: backslashes escape the next character.
std::optional<std::string> unquote(std::string_view value)
{
    if (value.size() < 2 || !value.starts_with('"') || !value.ends_with('"'))
        return std::nullopt;
    value = value.substr(1, value.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

}

std::optional<BaseDirectory> base_directory_from_code(std::uint16_t code)
{
    if (code < 1 || code > rules.size())
        return std::nullopt;
    return static_cast<BaseDirectory>(code);
}

UserFolders xdg_base_folders(EnvironmentLookup const& lookup, std::optional<std::string> const& account_home)
{
    UserFolders folders;
    folders.home = absolute_value(lookup, "HOME");
    if (!folders.home && account_home && account_home->starts_with('/'))
        folders.home = path(*account_home);
    folders.config_home = xdg_home(lookup, "XDG_CONFIG_HOME", folders.home, ".config");
    folders.data_home = xdg_home(lookup, "XDG_DATA_HOME", folders.home, ".local/share");
    folders.cache_home = xdg_home(lookup, "XDG_CACHE_HOME", folders.home, ".cache");
    folders.state_home = xdg_home(lookup, "XDG_STATE_HOME", folders.home, ".local/state");
    // There is no stand-in for the runtime folder: its lifetime and permissions are the
    // point of it.
    folders.runtime_dir = absolute_value(lookup, "XDG_RUNTIME_DIR");
    folders.temp = absolute_value(lookup, "TMPDIR").value_or(path("/tmp"));
    return folders;
}

std::map<std::string, path, std::less<>> parse_user_dirs(std::string_view text, path const& home)
{
    std::map<std::string, path, std::less<>> dirs;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.starts_with('#'))
            continue;
        auto equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        auto key = trim(line.substr(0, equals));
        if (!key.starts_with("XDG_") || !key.ends_with("_DIR") || key.size() <= 8)
            continue;
        auto value = unquote(trim(line.substr(equals + 1)));
        if (!value)
            continue;
        path folder;
        if (*value == "$HOME") {
            folder = home;
        } else if (value->starts_with("$HOME/")) {
            folder = home / value->substr(6);
        } else if (value->starts_with('/')) {
            folder = *value;
        } else {
            continue;
        }
        // A trailing separator names the same folder.
        while (folder.has_relative_path() && !folder.has_filename())
            folder = folder.parent_path();
        dirs.insert_or_assign(std::string(key.substr(4, key.size() - 8)), std::move(folder));
    }
    return dirs;
}

bool uses_user_dirs(BaseDirectory directory)
{
    return rule_for(directory).root == Root::UserDir;
}

std::expected<path, std::string> resolve_base_directory(BaseDirectory directory, UserFolders const& folders,
    std::string_view identifier, std::function<bool(path const&)> const& is_directory)
{
    auto const& rule = rule_for(directory);
    std::optional<path> root;
    switch (rule.root) {
    case Root::None:
        break;
    case Root::Home:
        root = folders.home;
        break;
    case Root::ConfigHome:
        root = folders.config_home;
        break;
    case Root::DataHome:
        root = folders.data_home;
        break;
    case Root::CacheHome:
        root = folders.cache_home;
        break;
    case Root::StateHome:
        root = folders.state_home;
        break;
    case Root::RuntimeDir:
        root = folders.runtime_dir;
        break;
    case Root::Temp:
        root = folders.temp;
        break;
    case Root::UserDir:
        if (auto found = folders.user_dirs.find(rule.user_dir); found != folders.user_dirs.end())
            root = found->second;
        else if (folders.home && is_directory(*folders.home / rule.conventional))
            root = *folders.home / rule.conventional;
        break;
    }
    if (!root)
        return std::unexpected("unknown path");
    if (rule.in_app_folder)
        *root /= identifier;
    if (!rule.below.empty())
        *root /= rule.below;
    return *root;
}

}
