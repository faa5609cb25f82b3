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
        // The engine writes to the partial name first: something there takes the name too.
        { "invoice.pdf", { downloads / "invoice.pdf.wkdownload" }, downloads / "invoice (1).pdf" },
        { "invoice.pdf", { downloads / "invoice.pdf.wkdownload", downloads / "invoice (1).pdf" },
            downloads / "invoice (2).pdf" },
        { "invoice.pdf", { downloads / "invoice.pdf", downloads / "invoice (1).pdf.wkdownload" },
            downloads / "invoice (2).pdf" },
        { "invoice.pdf", { downloads / "invoice.wkdownload", downloads / "invoice (1).wkdownload" },
            downloads / "invoice.pdf" },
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

// The name, numbered, with the partial suffix must fit in 255 bytes, or the download is
// lost; the cut never splits a character and keeps the file type.
TEST(DownloadDestination, LongNamesAreShortenedToFitWithNumberAndPartialSuffix)
{
    auto repeat = [](std::string_view text, std::size_t times) {
        std::string repeated;
        for (std::size_t index = 0; index < times; ++index)
            repeated.append(text);
        return repeated;
    };
    struct Case {
        std::string suggested;
        std::uint64_t number;
        std::string expected;
    };
    std::string const e_acute = "\xC3\xA9";
    std::string const euro = "\xE2\x82\xAC";
    std::string const emoji = "\xF0\x9F\x98\x80";
    std::vector<Case> const cases {
        // 244 bytes and the 11 of ".wkdownload" make 255: no cut.
        { repeat("a", 240) + ".pdf", 0, repeat("a", 240) + ".pdf" },
        { repeat("a", 241) + ".pdf", 0, repeat("a", 240) + ".pdf" },
        { repeat("a", 251) + ".pdf", 0, repeat("a", 240) + ".pdf" },
        { repeat("a", 240) + ".pdf", 1, repeat("a", 236) + " (1).pdf" },
        { repeat("a", 251) + ".pdf", 12, repeat("a", 235) + " (12).pdf" },
        { repeat("r", 300) + ".tar.gz", 0, repeat("r", 237) + ".tar.gz" },
        { repeat("n", 300), 0, repeat("n", 244) },
        { repeat("n", 300), 3, repeat("n", 240) + " (3)" },
        // The cut falls inside a character of two, three or four bytes.
        { "x" + repeat(e_acute, 127) + ".txt", 0, "x" + repeat(e_acute, 119) + ".txt" },
        { repeat(euro, 100) + ".txt", 0, repeat(euro, 80) + ".txt" },
        { "xy" + repeat(euro, 100) + ".txt", 0, "xy" + repeat(euro, 79) + ".txt" },
        { "x" + repeat(emoji, 70) + ".txt", 1, "x" + repeat(emoji, 58) + " (1).txt" },
        { repeat(e_acute, 150), 1, repeat(e_acute, 120) + " (1)" },
        // An extension too long to be a file type: the last one is kept, or none.
        { "x." + repeat("a", 250) + ".pdf", 0, "x." + repeat("a", 238) + ".pdf" },
        { "x." + repeat("b", 300), 0, "x." + repeat("b", 242) },
        { "x." + repeat("b", 300), 1, "x." + repeat("b", 238) + " (1)" },
        { "." + repeat("h", 300), 0, "." + repeat("h", 243) },
        { repeat("a", 220) + "." + repeat("e", 31), 0, repeat("a", 212) + "." + repeat("e", 31) },
        { repeat("a", 220) + "." + repeat("e", 33), 0, repeat("a", 220) + "." + repeat("e", 23) },
        // Bytes that are no UTF-8 are cut where the size falls.
        { repeat("\x80", 300), 0, repeat("\x80", 244) },
    };
    for (auto const& c : cases) {
        auto const name = download_file_name(c.suggested, c.number);
        EXPECT_EQ(name, c.expected) << c.suggested.size() << " bytes, number " << c.number;
        EXPECT_LE(name.size() + partial_download_suffix.size(), longest_file_name);
    }

    // The numbering goes on with the shortened names.
    Path const downloads = "/home/user/Downloads";
    std::string const long_name = repeat("a", 251) + ".pdf";
    std::set<Path> const existing { downloads / (repeat("a", 240) + ".pdf"),
        downloads / (repeat("a", 236) + " (1).pdf.wkdownload") };
    EXPECT_EQ(choose_download_destination(downloads, long_name, fake_file_system(existing)),
        downloads / (repeat("a", 236) + " (2).pdf"));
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

    // Partial names in every form: a link to a file outside the folder, a dangling link, a
    // folder and a left-over partial file.
    std::ofstream(folder / "victim.txt") << "keep me";
    std::filesystem::create_symlink(folder / "victim.txt", folder / "report.bin.wkdownload");
    std::filesystem::create_symlink(folder / "missing", folder / "report (1).bin.wkdownload");
    std::filesystem::create_directory(folder / "report (2).bin.wkdownload");
    std::ofstream(folder / "report (3).bin.wkdownload") << "partial";
    EXPECT_EQ(choose_download_destination(folder, "report.bin", path_exists_on_disk), folder / "report (4).bin");

    // The real check makes a missing Downloads folder and passes over one that is a file.
    std::ofstream(folder / "Downloads-file") << "not a folder";
    EXPECT_EQ(downloads_base_folder({ folder / "Downloads" }, ensure_writable_folder), folder / "Downloads");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Downloads"));
    EXPECT_EQ(downloads_base_folder({ folder / "Downloads-file", folder / "Downloads" }, ensure_writable_folder),
        folder / "Downloads");

    std::filesystem::remove_all(folder);
}

}
