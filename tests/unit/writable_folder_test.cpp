/*
 * Checks that folder_could_be_written judges a folder without changing the disk, and that
 * ensure_writable_folder creates missing levels. Both refuse a path that is, or runs through, a
 * regular file.
 */
#include "shell/writable_folder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <optional>

namespace orvelant {

TEST(WritableFolder, MakesMissingFoldersAndRefusesFiles)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvelant-folders-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why the pattern sits in a mutable string
    // first.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::filesystem::path const root = pattern;
    std::ofstream(root / "file") << "not a folder";
    // A symlink to a missing target, checked at the end.
    std::filesystem::create_symlink(root / "nowhere", root / "dangling");

    // The expected cause is the platform's own wording for this error code, so the test does not
    // depend on its phrasing.
    std::string const not_a_directory = std::make_error_code(std::errc::not_a_directory).message();
    struct Case {
        std::filesystem::path folder;
        // Nothing when the folder can take files.
        std::optional<std::string> cause;
    };
    Case const cases[] {
        { root, std::nullopt },
        { root / "Downloads", std::nullopt },
        { root / "deeper" / "and" / "deeper", std::nullopt },
        { root / "file", not_a_directory },
        { root / "file" / "inside", not_a_directory },
        { root / "file" / "inside" / "deeper", not_a_directory },
    };
    for (auto const& [folder, cause] : cases) {
        bool const existed = std::filesystem::exists(folder);
        auto judged = folder_could_be_written(folder);
        EXPECT_EQ(judged ? std::nullopt : std::optional(judged.error()), cause) << folder;
        // Judging must leave the filesystem as it was, even for folders that do not exist yet.
        EXPECT_EQ(std::filesystem::exists(folder), existed) << "judging made " << folder;

        auto ensured = ensure_writable_folder(folder);
        ASSERT_EQ(ensured.has_value(), !cause) << folder;
        if (ensured)
            EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
        else
            EXPECT_FALSE(ensured.error().empty()) << folder;
    }
    EXPECT_EQ(ensure_writable_folder(root / "file").error(), not_a_directory);
    // A dangling symlink is judged unwritable.
    EXPECT_FALSE(folder_could_be_written(root / "dangling"));

    std::filesystem::remove_all(root);
}

}
