#include "platform/xdg_base_dir.h"
#include "shell/legacy_cache.h"
#include "shell/options_from_definition.h"
#include "shell/private_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace orvelant {

namespace {

std::string read_text(std::filesystem::path const& file)
{
    std::ifstream in(file);
    return { std::istreambuf_iterator<char>(in), {} };
}

void write_text(std::filesystem::path const& file, std::string const& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvelant-folders-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    std::filesystem::path const& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}

TEST(XdgBaseDir, AnAbsoluteValueWinsAndARelativeOrEmptyOneIsIgnored)
{
    struct Case {
        char const* value;
        char const* home;
        std::optional<std::filesystem::path> expected;
    } const cases[] = {
        { "/var/tmp/cache", "/home/ana", "/var/tmp/cache" },
        { "/var/tmp/cache", nullptr, "/var/tmp/cache" },
        { "cache", "/home/ana", "/home/ana/.cache" },
        { "./cache", "/home/ana", "/home/ana/.cache" },
        { "~/cache", "/home/ana", "/home/ana/.cache" },
        { "", "/home/ana", "/home/ana/.cache" },
        { nullptr, "/home/ana", "/home/ana/.cache" },
        { nullptr, nullptr, std::nullopt },
        { "cache", "", std::nullopt },
        { "cache", "home/ana", std::nullopt },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(xdg_base_dir(c.value, c.home, ".cache"), c.expected)
            << "value " << (c.value ? c.value : "(unset)") << ", home " << (c.home ? c.home : "(unset)");
    }
}

TEST(StoreFolders, CachesLiveUnderTheCacheFolderBesideTheirDataFolder)
{
    WebViewPaths const paths { .app_data_dir = "/data/com.orvelant.app", .app_cache_dir = "/cache/com.orvelant.app" };
    struct Case {
        char const* definition;
        WebViewPaths paths;
        char const* data;
        char const* cache;
    } const cases[] = {
        { R"({"label": "main"})", paths, "/data/com.orvelant.app", "/cache/com.orvelant.app" },
        { R"({"dataDirectory": "profiles/a"})", paths, "/data/com.orvelant.app/profiles/a", "/cache/com.orvelant.app/profiles/a" },
        // A folder given whole is the caller's: its caches stay inside it.
        { R"({"dataDirectory": "/srv/profile"})", paths, "/srv/profile", "/srv/profile/cache" },
        // No cache folder known: the caches stay beside the data, as before.
        { R"({"label": "main"})", { .app_data_dir = "/data/app" }, "/data/app", "/data/app/cache" },
    };
    for (auto const& c : cases) {
        auto definition = parse_window_definition(c.definition);
        ASSERT_TRUE(definition) << definition.error();
        auto options = web_view_options_from(*definition, c.paths);
        ASSERT_TRUE(options) << c.definition;
        EXPECT_EQ(options->data_store.directory, std::filesystem::path(c.data)) << c.definition;
        EXPECT_EQ(options->data_store.cache_directory, std::filesystem::path(c.cache)) << c.definition;
    }
}

TEST(LegacyCache, TheOldCacheFolderMovesOnceAndWebsiteDataStaysPut)
{
    // The state of the two folders before, the outcome, and what must hold after.
    enum class Before { OldOnly, NothingOld, BothWithCaches, NewEmpty, OldIsAFile, SameFolder };
    struct Case {
        Before before;
        LegacyCacheMove outcome;
        char const* old_entry_after;
        char const* new_entry_after;
    } const cases[] = {
        { Before::OldOnly, LegacyCacheMove::Moved, nullptr, "old" },
        { Before::NothingOld, LegacyCacheMove::NothingToMove, nullptr, nullptr },
        { Before::BothWithCaches, LegacyCacheMove::LeftInPlace, "old", "new" },
        { Before::NewEmpty, LegacyCacheMove::Moved, nullptr, "old" },
        { Before::OldIsAFile, LegacyCacheMove::NothingToMove, nullptr, nullptr },
        { Before::SameFolder, LegacyCacheMove::NothingToMove, "old", "old" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.before));
        TemporaryFolder root;
        ASSERT_FALSE(root.path().empty());
        WebsiteDataStore store { .directory = root.path() / "data" / "com.orvelant.app", .cache_directory = root.path() / "cache" / "com.orvelant.app" };
        auto const old_entry = store.directory / "cache" / "WebKitCache" / "entry";
        write_text(store.directory / "cookies.sqlite", "cookies");
        write_text(store.directory / "localstorage" / "origin.sqlite3", "storage");
        switch (c.before) {
        case Before::OldOnly:
            write_text(old_entry, "old");
            break;
        case Before::NothingOld:
            break;
        case Before::BothWithCaches:
            write_text(old_entry, "old");
            write_text(store.cache_directory / "WebKitCache" / "entry", "new");
            break;
        case Before::NewEmpty:
            write_text(old_entry, "old");
            std::filesystem::create_directories(store.cache_directory);
            break;
        case Before::OldIsAFile:
            write_text(store.directory / "cache", "a file of that name");
            break;
        case Before::SameFolder:
            write_text(old_entry, "old");
            store.cache_directory = store.directory / "cache";
            break;
        }

        EXPECT_EQ(move_legacy_cache(store), c.outcome);

        auto const new_entry = store.cache_directory / "WebKitCache" / "entry";
        EXPECT_EQ(std::filesystem::exists(old_entry), c.old_entry_after != nullptr);
        if (c.old_entry_after) {
            EXPECT_EQ(read_text(old_entry), c.old_entry_after);
        }
        EXPECT_EQ(std::filesystem::exists(new_entry), c.new_entry_after != nullptr);
        if (c.new_entry_after) {
            EXPECT_EQ(read_text(new_entry), c.new_entry_after);
        }
        EXPECT_EQ(read_text(store.directory / "cookies.sqlite"), "cookies");
        EXPECT_EQ(read_text(store.directory / "localstorage" / "origin.sqlite3"), "storage");
        if (c.before == Before::OldIsAFile) {
            EXPECT_EQ(read_text(store.directory / "cache"), "a file of that name");
        }
        // A second start finds nothing left to move.
        if (c.outcome == LegacyCacheMove::Moved) {
            EXPECT_EQ(move_legacy_cache(store), LegacyCacheMove::NothingToMove);
        }
    }
}

}

namespace orvelant {

namespace {

mode_t mode_of(std::filesystem::path const& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

}

TEST(PrivateFolder, WebsiteDataFoldersAreForTheUserAlone)
{
    using Change = PrivateFolder::Change;
    enum class Before { Missing, MissingParents, Loose, GroupWritable, Private, Link, File };
    struct Case {
        Before before;
        std::expected<Change, std::string> outcome;
        mode_t mode_after;
    } const cases[] = {
        { Before::Missing, Change::Created, 0700 },
        { Before::MissingParents, Change::Created, 0700 },
        { Before::Loose, Change::Tightened, 0700 },
        { Before::GroupWritable, Change::Tightened, 0700 },
        { Before::Private, Change::Unchanged, 0700 },
        // A link the user made (the data on another disk) is followed by the engine, but
        // where it points is not the shell's to change.
        { Before::Link, Change::LeftAsItIs, 0755 },
        { Before::File, std::unexpected("Not a directory"), 0644 },
    };
    // The umask most desktops have: without care, folders come out 0755.
    mode_t const umask_before = ::umask(022);
    for (auto const& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.before));
        TemporaryFolder root;
        ASSERT_FALSE(root.path().empty());
        auto folder = root.path() / "data" / "com.orvelant.app";
        auto const target = root.path() / "elsewhere";
        switch (c.before) {
        case Before::Missing:
            std::filesystem::create_directories(folder.parent_path());
            break;
        case Before::MissingParents:
            folder = root.path() / "a" / "b" / "com.orvelant.app";
            break;
        case Before::Loose:
            std::filesystem::create_directories(folder);
            ::chmod(folder.c_str(), 0755);
            break;
        case Before::GroupWritable:
            std::filesystem::create_directories(folder);
            ::chmod(folder.c_str(), 0770);
            break;
        case Before::Private:
            std::filesystem::create_directories(folder);
            ::chmod(folder.c_str(), 0700);
            break;
        case Before::Link:
            std::filesystem::create_directories(target);
            ::chmod(target.c_str(), 0755);
            std::filesystem::create_directories(folder.parent_path());
            std::filesystem::create_directory_symlink(target, folder);
            break;
        case Before::File:
            write_text(folder, "not a folder");
            ::chmod(folder.c_str(), 0644);
            break;
        }

        auto made = make_folder_private(folder);

        ASSERT_EQ(made.has_value(), c.outcome.has_value());
        if (made) {
            EXPECT_EQ(made->change, *c.outcome);
        } else {
            EXPECT_EQ(made.error(), c.outcome.error());
        }
        EXPECT_EQ(c.before == Before::Link ? mode_of(target) : mode_of(folder), c.mode_after);
        if (c.before == Before::Loose) {
            EXPECT_EQ(made->previous_mode, 0755u);
        }
    }
    ::umask(umask_before);
}

}
