/*
 * Checks xdg_data_home and xdg_downloads_folder, which take optional string views for the variable
 * and the home folder and return the folder, if any, as an optional path.
 */
#include "platform/xdg_folders.h"

#include <gtest/gtest.h>

namespace orvelant {

TEST(XdgFolders, DataHomeIgnoresRelativeValues)
{
    using Path = std::filesystem::path;
    struct Case {
        std::optional<std::string_view> variable;
        std::optional<std::string_view> home;
        std::optional<Path> expected;
    };
    // An absolute value wins and anything else falls back to home/.local/share. Without an
    // absolute home there is no answer unless the value itself is absolute.
    Case const cases[] {
        { "/srv/data", "/home/ann", "/srv/data" },
        { std::nullopt, "/home/ann", "/home/ann/.local/share" },
        { "", "/home/ann", "/home/ann/.local/share" },
        { "data", "/home/ann", "/home/ann/.local/share" },
        { "./data", "/home/ann", "/home/ann/.local/share" },
        { "../shared", "/home/ann", "/home/ann/.local/share" },
        { "~/data", "/home/ann", "/home/ann/.local/share" },
        { "/srv/data", std::nullopt, "/srv/data" },
        { std::nullopt, std::nullopt, std::nullopt },
        { "data", "relative-home", std::nullopt },
    };
    for (auto const& [variable, home, expected] : cases)
        EXPECT_EQ(xdg_data_home(variable, home), expected) << variable.value_or("(unset)") << " " << home.value_or("(unset)");
}

TEST(XdgFolders, DownloadsFolderIsNamedEvenBeforeItExists)
{
    using Path = std::filesystem::path;
    struct Case {
        std::optional<std::string_view> configured;
        std::optional<std::string_view> home;
        std::optional<Path> expected;
    };
    // Paths here are built from the strings alone, so /home/ann need not exist for a downloads
    // folder to be named.
    Case const cases[] {
        { "/home/ann/Téléchargements", "/home/ann", "/home/ann/Téléchargements" },
        { std::nullopt, "/home/ann", "/home/ann/Downloads" },
        { "Downloads", "/home/ann", "/home/ann/Downloads" },
        { std::nullopt, std::nullopt, std::nullopt },
    };
    for (auto const& [configured, home, expected] : cases)
        EXPECT_EQ(xdg_downloads_folder(configured, home), expected) << configured.value_or("(unset)");
}

}
