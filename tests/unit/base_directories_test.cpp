#include "bridge/base_directories.h"

#include <gtest/gtest.h>

#include <set>

namespace orvelant {
namespace {

using std::filesystem::path;

EnvironmentLookup environment(std::map<std::string, std::string, std::less<>> variables)
{
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        auto found = variables.find(name);
        if (found == variables.end())
            return std::nullopt;
        return found->second;
    };
}

TEST(BaseDirectories, XdgVariablesWinOnlyWhenAbsolute)
{
    auto defaults = xdg_base_folders(environment({ { "HOME", "/home/u" } }), "/ignored");
    EXPECT_EQ(defaults.home, path("/home/u"));
    EXPECT_EQ(defaults.config_home, path("/home/u/.config"));
    EXPECT_EQ(defaults.data_home, path("/home/u/.local/share"));
    EXPECT_EQ(defaults.cache_home, path("/home/u/.cache"));
    EXPECT_EQ(defaults.state_home, path("/home/u/.local/state"));
    EXPECT_EQ(defaults.runtime_dir, std::nullopt);
    EXPECT_EQ(defaults.temp, path("/tmp"));

    auto set = xdg_base_folders(environment({ { "HOME", "/home/u" }, { "XDG_CONFIG_HOME", "/c" }, { "XDG_DATA_HOME", "relative/d" },
                                    { "XDG_CACHE_HOME", "" }, { "XDG_STATE_HOME", "/s" }, { "XDG_RUNTIME_DIR", "/run/user/1" },
                                    { "TMPDIR", "/var/tmp" } }),
        std::nullopt);
    EXPECT_EQ(set.config_home, path("/c"));
    EXPECT_EQ(set.data_home, path("/home/u/.local/share"));
    EXPECT_EQ(set.cache_home, path("/home/u/.cache"));
    EXPECT_EQ(set.state_home, path("/s"));
    EXPECT_EQ(set.runtime_dir, path("/run/user/1"));
    EXPECT_EQ(set.temp, path("/var/tmp"));

    // A relative HOME falls back to the account's; with neither there is no home at all.
    EXPECT_EQ(xdg_base_folders(environment({ { "HOME", "home" } }), "/home/acct").home, path("/home/acct"));
    auto homeless = xdg_base_folders(environment({ { "XDG_DATA_HOME", "/d" } }), std::nullopt);
    EXPECT_EQ(homeless.home, std::nullopt);
    EXPECT_EQ(homeless.config_home, std::nullopt);
    EXPECT_EQ(homeless.data_home, path("/d"));
}

TEST(BaseDirectories, UserDirsFileLines)
{
    auto dirs = parse_user_dirs(R"(# written by xdg-user-dirs-update
XDG_DESKTOP_DIR="$HOME/Desktop"
  XDG_DOWNLOAD_DIR = "$HOME/Down loads/"
XDG_MUSIC_DIR="/srv/music"
XDG_PICTURES_DIR="Pictures"
XDG_VIDEOS_DIR=$HOME/Videos
XDG_TEMPLATES_DIR="$HOME"
XDG_PUBLICSHARE_DIR="$HOME/Sh\"ared"
#XDG_DOCUMENTS_DIR="$HOME/Documents"
XDG_DIR="/x"
OTHER_DIR="/y"
)",
        "/home/u");
    std::map<std::string, path, std::less<>> const expected {
        { "DESKTOP", "/home/u/Desktop" },
        { "DOWNLOAD", "/home/u/Down loads" },
        { "MUSIC", "/srv/music" },
        { "TEMPLATES", "/home/u" },
        { "PUBLICSHARE", "/home/u/Sh\"ared" },
    };
    EXPECT_EQ(dirs, expected);
}

TEST(BaseDirectories, EveryCodeOnLinux)
{
    UserFolders folders;
    folders.home = "/home/u";
    folders.config_home = "/home/u/.config";
    folders.data_home = "/home/u/.local/share";
    folders.cache_home = "/home/u/.cache";
    folders.state_home = "/home/u/.local/state";
    folders.runtime_dir = "/run/user/1000";
    folders.temp = "/tmp";
    folders.user_dirs = { { "MUSIC", "/home/u/Musik" }, { "DOCUMENTS", "/home/u/Dokumente" }, { "DOWNLOAD", "/home/u/Downloads" },
        { "PICTURES", "/home/u/Bilder" }, { "PUBLICSHARE", "/home/u/Öffentlich" }, { "VIDEOS", "/home/u/Videos" },
        { "DESKTOP", "/home/u/Schreibtisch" }, { "TEMPLATES", "/home/u/Vorlagen" } };
    std::string const app = "com.orvelant.app";
    std::string const unknown = "unknown path";
    std::string_view const expected[] = {
        "/home/u/Musik",
        "/home/u/.cache",
        "/home/u/.config",
        "/home/u/.local/share",
        "/home/u/.local/share",
        "/home/u/Dokumente",
        "/home/u/Downloads",
        "/home/u/Bilder",
        "/home/u/Öffentlich",
        "/home/u/Videos",
        unknown,
        "/tmp",
        "/home/u/.config/com.orvelant.app",
        "/home/u/.local/share/com.orvelant.app",
        "/home/u/.local/share/com.orvelant.app",
        "/home/u/.cache/com.orvelant.app",
        "/home/u/.local/state/com.orvelant.app/logs",
        "/home/u/Schreibtisch",
        "/home/u/.local/bin",
        "/home/u/.local/share/fonts",
        "/home/u",
        "/run/user/1000",
        "/home/u/Vorlagen",
    };
    auto nothing_is_a_directory = [](path const&) { return false; };
    for (std::uint16_t code = 1; code <= 23; ++code) {
        auto directory = base_directory_from_code(code);
        ASSERT_TRUE(directory) << code;
        auto resolved = resolve_base_directory(*directory, folders, app, nothing_is_a_directory);
        EXPECT_EQ(resolved ? resolved->string() : resolved.error(), expected[code - 1]) << code;
    }
    EXPECT_FALSE(base_directory_from_code(0));
    EXPECT_FALSE(base_directory_from_code(24));
    EXPECT_FALSE(base_directory_from_code(65535));
}

TEST(BaseDirectories, MissingFoldersAreUnknownUnlessTheConventionalOneExists)
{
    UserFolders folders;
    folders.temp = "/tmp";
    auto never = [](path const&) { return false; };
    for (auto directory : { BaseDirectory::Home, BaseDirectory::AppData, BaseDirectory::AppLog, BaseDirectory::Runtime,
             BaseDirectory::Download, BaseDirectory::Executable }) {
        auto resolved = resolve_base_directory(directory, folders, "id", never);
        ASSERT_FALSE(resolved) << resolved->string();
        EXPECT_EQ(resolved.error(), "unknown path");
    }

    folders.home = "/home/u";
    std::set<path> asked;
    auto only_downloads = [&](path const& folder) {
        asked.insert(folder);
        return folder == path("/home/u/Downloads");
    };
    EXPECT_EQ(resolve_base_directory(BaseDirectory::Download, folders, "id", only_downloads), path("/home/u/Downloads"));
    EXPECT_EQ(resolve_base_directory(BaseDirectory::Picture, folders, "id", only_downloads), std::unexpected("unknown path"));
    EXPECT_EQ(asked, (std::set<path> { "/home/u/Downloads", "/home/u/Pictures" }));
    EXPECT_TRUE(uses_user_dirs(BaseDirectory::Download));
    EXPECT_FALSE(uses_user_dirs(BaseDirectory::AppData));
}

}
}
