#include "shell/download_destination.h"
#include "shell/writable_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace orvelant {

namespace {

using Path = std::filesystem::path;

// A file system that holds exactly the given paths.
ExistsFn fake_file_system(std::set<Path> existing)
{
    return [existing = std::move(existing)](Path const& path) { return existing.contains(path); };
}

}

TEST(DownloadDestination, NumbersTheNameWhileTheCandidateExists)
{
    using namespace std::string_literals;
    struct Case {
        std::string suggested;
        std::set<Path> existing;
        Path expected;
    };
    Path const downloads = "/home/user/Downloads";
    std::vector<Case> const cases {
        { "invoice.pdf", {}, downloads / "invoice.pdf" },
        { "invoice.pdf", { downloads / "invoice.pdf" }, downloads / "invoice (1).pdf" },
        { "report.tar.gz", { downloads / "report.tar.gz" }, downloads / "report (1).tar.gz" },
        { "report.tar.gz", { downloads / "report.tar.gz", downloads / "report (1).tar.gz" },
            downloads / "report (2).tar.gz" },
        { "notes", { downloads / "notes" }, downloads / "notes (1)" },
        { ".hidden", { downloads / ".hidden" }, downloads / " (1).hidden" },
        { "x.", { downloads / "x." }, downloads / "x (1)." },
        { "invoice.pdf", { "/elsewhere/invoice.pdf" }, downloads / "invoice.pdf" },
        // A page names the file, never the folder.
        { "../../etc/passwd", {}, downloads / "passwd" },
        { "a/b", {}, downloads / "b" },
        { "dir/", {}, downloads / "dir" },
        { "/etc/shadow", {}, downloads / "shadow" },
        { "foo\\bar.txt", {}, downloads / "bar.txt" },
        { "..\\..\\boot.ini", {}, downloads / "boot.ini" },
        { "..", {}, downloads / "download" },
        { ".", {}, downloads / "download" },
        { "a/..", {}, downloads / "download" },
        { "/", {}, downloads / "download" },
        { "", {}, downloads / "download" },
        { "", { downloads / "download" }, downloads / "download (1)" },
        { "a\0b.txt"s, {}, downloads / "ab.txt" },
        { "\x1b[31mred\r\n.txt\x7f", {}, downloads / "[31mred.txt" },
        { "\0/\0"s, {}, downloads / "download" },
        { ".\0."s, {}, downloads / "download" },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(choose_download_destination(downloads, c.suggested, fake_file_system(c.existing)), c.expected)
            << '"' << c.suggested << '"';
    }
}

TEST(DownloadDestination, CandidatesAreTheDownloadsFolderThenTheCurrentDirectory)
{
    struct Case {
        std::optional<Path> downloads;
        std::optional<Path> current;
        std::vector<Path> expected;
    };
    Case const cases[] {
        { "/home/user/Downloads", "/work", { "/home/user/Downloads", "/work" } },
        { std::nullopt, "/work", { "/work" } },
        { Path {}, "/work", { "/work" } },
        { "/home/user/Downloads", std::nullopt, { "/home/user/Downloads" } },
        { std::nullopt, std::nullopt, {} },
    };
    for (auto const& c : cases) {
        auto const current = [&] { return c.current; };
        EXPECT_EQ(download_folder_candidates(c.downloads, current), c.expected)
            << c.downloads.value_or("(none)") << " / " << c.current.value_or("(none)");
    }
}

TEST(DownloadDestination, BaseFolderIsTheFirstUsableCandidateOrAVisibleFailure)
{
    std::set<Path> const usable { "/home/user/Downloads", "/work" };
    FolderCheck const check = [&](Path const& folder) -> std::expected<void, std::string> {
        if (usable.contains(folder))
            return {};
        return std::unexpected(folder == "/srv/file" ? "Not a directory" : "Permission denied");
    };
    struct Case {
        std::vector<Path> candidates;
        std::expected<Path, std::string> expected;
    };
    Case const cases[] {
        { { "/home/user/Downloads", "/work" }, Path("/home/user/Downloads") },
        { { "/srv/file", "/work" }, Path("/work") },
        { { "/srv/locked", "/srv/file", "/work" }, Path("/work") },
        { { "/srv/file", "/srv/locked" },
            std::unexpected("no folder can take it (/srv/file: Not a directory; /srv/locked: Permission denied)") },
        { {}, std::unexpected("no folder to save it in is known") },
    };
    for (auto const& [candidates, expected] : cases)
        EXPECT_EQ(downloads_base_folder(candidates, check), expected) << candidates.size();

    EXPECT_EQ(download_failure_line("invoice.pdf", "no folder to save it in is known"),
        "Download of \"invoice.pdf\" failed: no folder to save it in is known");
}

TEST(DownloadDestination, RealFileSystemCountsFilesFoldersAndLinks)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvelant-downloads-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    Path const folder = pattern;
    std::ofstream(folder / "invoice.pdf") << "pdf";
    std::filesystem::create_directory(folder / "invoice (1).pdf");
    std::filesystem::create_symlink(folder / "missing", folder / "invoice (2).pdf");

    EXPECT_TRUE(path_exists_on_disk(folder / "invoice.pdf"));
    EXPECT_TRUE(path_exists_on_disk(folder / "invoice (2).pdf")) << "a dangling link must not be written through";
    EXPECT_FALSE(path_exists_on_disk(folder / "missing"));
    EXPECT_FALSE(path_exists_on_disk(folder / "invoice.pdf" / "inside")) << "not a folder";
    EXPECT_EQ(choose_download_destination(folder, "invoice.pdf", path_exists_on_disk), folder / "invoice (3).pdf");

    // The real check makes a missing Downloads folder and passes over one that is a file.
    std::ofstream(folder / "Downloads-file") << "not a folder";
    EXPECT_EQ(downloads_base_folder({ folder / "Downloads" }, ensure_writable_folder), folder / "Downloads");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Downloads"));
    EXPECT_EQ(downloads_base_folder({ folder / "Downloads-file", folder / "Downloads" }, ensure_writable_folder),
        folder / "Downloads");

    std::filesystem::remove_all(folder);
}

}
