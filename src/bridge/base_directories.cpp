#include "bridge/base_directories.h"

#include <array>

namespace orvelant {

namespace {

using std::filesystem::path;

using Folder = std::optional<path> UserFolders::*;

struct Rule {
    BaseDirectory directory;
    // The folder it is in; none for a user folder and for one this system lacks.
    Folder folder;
    // A user folder: its user-dirs name, and the folder used when the file has none.
    std::string_view user_dir;
    std::string_view conventional;
    // Under the application's own folder (the root joined with the identifier).
    bool in_app_folder;
    std::string_view below;
};

constexpr std::array rules {
    Rule { BaseDirectory::Audio, nullptr, "MUSIC", "Music", false, "" },
    Rule { BaseDirectory::Cache, &UserFolders::cache_home, "", "", false, "" },
    Rule { BaseDirectory::Config, &UserFolders::config_home, "", "", false, "" },
    Rule { BaseDirectory::Data, &UserFolders::data_home, "", "", false, "" },
    Rule { BaseDirectory::LocalData, &UserFolders::data_home, "", "", false, "" },
    Rule { BaseDirectory::Document, nullptr, "DOCUMENTS", "Documents", false, "" },
    Rule { BaseDirectory::Download, nullptr, "DOWNLOAD", "Downloads", false, "" },
    Rule { BaseDirectory::Picture, nullptr, "PICTURES", "Pictures", false, "" },
    Rule { BaseDirectory::Public, nullptr, "PUBLICSHARE", "Public", false, "" },
    Rule { BaseDirectory::Video, nullptr, "VIDEOS", "Videos", false, "" },
    // Everything the shell ships is compiled into the executable.
    Rule { BaseDirectory::Resource, nullptr, "", "", false, "" },
    Rule { BaseDirectory::Temp, &UserFolders::temp, "", "", false, "" },
    Rule { BaseDirectory::AppConfig, &UserFolders::config_home, "", "", true, "" },
    Rule { BaseDirectory::AppData, &UserFolders::data_home, "", "", true, "" },
    Rule { BaseDirectory::AppLocalData, &UserFolders::data_home, "", "", true, "" },
    Rule { BaseDirectory::AppCache, &UserFolders::cache_home, "", "", true, "" },
    // Logs are state in XDG's terms; the application's state folder may hold more.
    Rule { BaseDirectory::AppLog, &UserFolders::state_home, "", "", true, "logs" },
    Rule { BaseDirectory::Desktop, nullptr, "DESKTOP", "Desktop", false, "" },
    Rule { BaseDirectory::Executable, &UserFolders::home, "", "", false, ".local/bin" },
    Rule { BaseDirectory::Font, &UserFolders::data_home, "", "", false, "fonts" },
    Rule { BaseDirectory::Home, &UserFolders::home, "", "", false, "" },
    Rule { BaseDirectory::Runtime, &UserFolders::runtime_dir, "", "", false, "" },
    Rule { BaseDirectory::Template, nullptr, "TEMPLATES", "Templates", false, "" },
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
    return !rule_for(directory).user_dir.empty();
}

std::expected<path, std::string> resolve_base_directory(BaseDirectory directory, UserFolders const& folders,
    std::string_view identifier, std::function<bool(path const&)> const& is_directory)
{
    auto const& rule = rule_for(directory);
    std::optional<path> root;
    if (rule.folder) {
        root = folders.*rule.folder;
    } else if (!rule.user_dir.empty()) {
        if (auto found = folders.user_dirs.find(rule.user_dir); found != folders.user_dirs.end())
            root = found->second;
        else if (folders.home && is_directory(*folders.home / rule.conventional))
            root = *folders.home / rule.conventional;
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
