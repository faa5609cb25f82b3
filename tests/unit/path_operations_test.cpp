/*
 * Tests the string-only path helpers. normalize folds "." and ".." steps and repeated slashes, and
 * join and resolve build on that folding. dirname, extname and basename return an error message
 * when a path lacks that part. Only the forward slash acts as a separator; a backslash is an
 * ordinary character.
 */
#include "bridge/path_operations.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvelant {
namespace {

using namespace path_operations;

// Without the file system, ".." cancels the step before it, is dropped at the root ("/.." gives
// "/"), and is kept when nothing remains to cancel ("a/../../b" gives "../b"). An empty or fully
// cancelled path becomes ".", and a trailing slash survives unless a final "." removes it.
TEST(PathOperations, NormalizeFoldsWithoutTheFileSystem)
{
    struct Case {
        std::string_view input;
        std::string_view expected;
    };
    Case const cases[] = {
        { "a/./b/../c", "a/c" },
        { "/a//b///c", "/a/b/c" },
        { "/../a", "/a" },
        { "/..", "/" },
        { "../a/b/../../..", "../.." },
        { "a/../../b", "../b" },
        { ".", "." },
        { "..", ".." },
        { "", "." },
        { "a/..", "." },
        { "a/b/", "a/b/" },
        { "a/b/.", "a/b" },
        { "./", "./" },
        { "a/../", "./" },
        { "/", "/" },
        { "a\\", "a\\/" },
        { "/usr/./lib/../share/", "/usr/share/" },
    };
    for (auto const& [input, expected] : cases)
        EXPECT_EQ(normalize(input), expected) << input;
}

// Segments are joined with a slash and then normalised. Empty segments add nothing, and a later
// absolute segment does not restart the path, so {"a", "/b"} gives "a/b".
TEST(PathOperations, JoinAddsSeparatorsAndFolds)
{
    struct Case {
        std::vector<std::string> segments;
        std::string_view expected;
    };
    Case const cases[] = {
        { { "a", "b", "c.txt" }, "a/b/c.txt" },
        { { "a/", "b\\", "c" }, "a/b\\c" },
        { { "/usr", "..", "etc" }, "/etc" },
        { { "a", "/b" }, "a/b" },
        { { "a", "..", "." }, "." },
        { {}, "." },
        { { "", "etc", "" }, "etc" },
        { { "..", "a" }, "../a" },
    };
    for (auto const& [segments, expected] : cases)
        EXPECT_EQ(join(segments), expected) << testing::PrintToString(segments);
}

// Unlike join, an absolute segment replaces everything before it, and the result drops a trailing
// slash: "a" then "../b/" from /home/u/work gives /home/u/work/b.
TEST(PathOperations, ResolveStartsFromTheCurrentDirectory)
{
    struct Case {
        std::vector<std::string> segments;
        std::string_view expected;
    };
    Case const cases[] = {
        { {}, "/home/u/work" },
        { { "a", "../b/" }, "/home/u/work/b" },
        { { "a", "/etc", "x" }, "/etc/x" },
        { { "../../../../.." }, "/" },
        { { "", "." }, "/home/u/work" },
    };
    for (auto const& [segments, expected] : cases)
        EXPECT_EQ(resolve("/home/u/work", segments), expected) << testing::PrintToString(segments);
}

TEST(PathOperations, ComponentsAndTheirFailures)
{
    struct Case {
        std::string_view path;
        std::string_view dirname;
        std::string_view extname;
        std::string_view basename;
    };
    std::string const no_parent = "path does not have a parent";
    std::string const no_extension = "path does not have an extension";
    std::string const no_basename = "path does not have a basename";
    Case const cases[] = {
        { "/a/b/c.tar.gz", "/a/b", "gz", "c.tar.gz" },
        { "a/b/", "a", no_extension, "b" },
        { "file.txt", ".", "txt", "file.txt" },
        { "/file", "/", no_extension, "file" },
        { "/", no_parent, no_extension, no_basename },
        { "", no_parent, no_extension, no_basename },
        { ".", no_parent, no_extension, no_basename },
        { "a/..", "a", no_extension, no_basename },
        { ".bashrc", ".", no_extension, ".bashrc" },
        { "dir/name.", "dir", "", "name." },
        { "a/b/.", "a", no_extension, "b" },
    };
    // Folds a result or its error into one string, so both can be compared against the same
    // column.
    auto text = [](std::expected<std::string, std::string> const& result) { return result ? *result : result.error(); };
    for (auto const& c : cases) {
        EXPECT_EQ(text(dirname(c.path)), c.dirname) << c.path;
        EXPECT_EQ(text(extname(c.path)), c.extname) << c.path;
        EXPECT_EQ(text(basename(c.path, std::nullopt)), c.basename) << c.path;
    }
    // The suffix is removed only when it matches the end of the basename.
    EXPECT_EQ(text(basename("/a/report.pdf", ".pdf")), "report");
    EXPECT_EQ(text(basename("/a/report.pdf", ".txt")), "report.pdf");
    EXPECT_EQ(text(basename("/", ".pdf")), no_basename);
}

TEST(PathOperations, AbsoluteMeansFromTheRoot)
{
    EXPECT_TRUE(is_absolute("/"));
    EXPECT_TRUE(is_absolute("/a/../b"));
    EXPECT_FALSE(is_absolute(""));
    EXPECT_FALSE(is_absolute("a/b"));
    EXPECT_FALSE(is_absolute("~/a"));
    EXPECT_FALSE(is_absolute("\\a"));
}

}
}
