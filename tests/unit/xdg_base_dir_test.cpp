/*
 * Checks xdg_base_dir, which takes an environment variable's value and the home folder, either
 * possibly unset, plus a fallback relative to home.
 */
#include "platform/xdg_base_dir.h"

#include <gtest/gtest.h>

namespace orvelant {

TEST(XdgFolders, DataHomeIgnoresRelativeValues)
{
    using Path = std::filesystem::path;
    struct Case {
        char const* variable;
        char const* home;
        std::optional<Path> expected;
    };
    // Only an absolute value is used as is. An unset, empty or relative value, including one
    // starting with `~`, falls back to home plus the fallback, and a missing or relative home then
    // gives nothing.
    Case const cases[] {
        { "/srv/data", "/home/ann", "/srv/data" },
        { nullptr, "/home/ann", "/home/ann/.local/share" },
        { "", "/home/ann", "/home/ann/.local/share" },
        { "data", "/home/ann", "/home/ann/.local/share" },
        { "./data", "/home/ann", "/home/ann/.local/share" },
        { "../shared", "/home/ann", "/home/ann/.local/share" },
        { "~/data", "/home/ann", "/home/ann/.local/share" },
        { "/srv/data", nullptr, "/srv/data" },
        { nullptr, nullptr, std::nullopt },
        { "data", "relative-home", std::nullopt },
    };
    for (auto const& [variable, home, expected] : cases)
        EXPECT_EQ(xdg_base_dir(variable, home, ".local/share"), expected) << (variable ? variable : "(unset)") << " " << (home ? home : "(unset)");
}

TEST(XdgFolders, DownloadsFolderIsNamedEvenBeforeItExists)
{
    using Path = std::filesystem::path;
    struct Case {
        char const* configured;
        char const* home;
        std::optional<Path> expected;
    };
    // A relative configured value also falls back to home, which here matches the value only
    // because the fallback has the same name.
    Case const cases[] {
        { "/home/ann/Téléchargements", "/home/ann", "/home/ann/Téléchargements" },
        { nullptr, "/home/ann", "/home/ann/Downloads" },
        { "Downloads", "/home/ann", "/home/ann/Downloads" },
        { nullptr, nullptr, std::nullopt },
    };
    for (auto const& [configured, home, expected] : cases)
        EXPECT_EQ(xdg_base_dir(configured, home, "Downloads"), expected) << (configured ? configured : "(unset)");
}

}
