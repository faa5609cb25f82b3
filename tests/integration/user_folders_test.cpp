#include "shell_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace orvelant::integration {
namespace {

// Every file below `folder`, as paths relative to it.
std::vector<std::string> files_below(std::filesystem::path const& folder)
{
    std::vector<std::string> files;
    // The engine writes while the test looks: a file may go between listing and asking.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error); !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code gone;
        if (it->is_regular_file(gone))
            files.push_back(it->path().lexically_relative(folder).string());
    }
    return files;
}

bool any_file_under(std::filesystem::path const& folder, std::string const& part)
{
    for (auto const& file : files_below(folder)) {
        if (file.find(part) != std::string::npos)
            return true;
    }
    return false;
}

std::string listing(std::filesystem::path const& folder)
{
    std::string text = folder.string() + " holds:";
    for (auto const& file : files_below(folder))
        text += " " + file;
    return text;
}

// The test process's XDG folders (TemporaryHome) with the application's identifier.
std::filesystem::path app_folder(char const* variable)
{
    char const* base = std::getenv(variable);
    return std::filesystem::path(base ? base : "") / "com.orvelant.app";
}

// A user of an earlier version starts this one: the old caches, kept in the data folder,
// move to the cache folder; the website data stays where it was, the page's new cookie
// and storage land beside it, and the engine's caches land in the cache folder.
TEST(UserFolders, WebsiteDataStaysUnderTheDataFolderAndCachesMoveToTheCacheFolder)
{
    auto const data = app_folder("XDG_DATA_HOME");
    auto const cache = app_folder("XDG_CACHE_HOME");
    ASSERT_TRUE(data.is_absolute() && cache.is_absolute());
    // One process may run several tests against the same folders.
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(cache);
    std::filesystem::create_directories(data / "cache" / "WebKitCache");
    std::ofstream(data / "cache" / "earlier-cache-entry") << "cache";
    std::ofstream(data / "earlier-website-data") << "data";

    TestServer server;
    server.route("/store.html", [](HttpRequest const&) {
        return HttpResponse { .body = "<!doctype html><script>"
                                      "document.cookie = 'session=kept; max-age=3600';"
                                      "localStorage.setItem('kept', 'yes');"
                                      "fetch('/beacon/ready');"
                                      "</script>" };
    });
    ShellRun shell(server.url("/store.html"));
    Steps steps;
    steps.wait_for("the page", [&] { return server.received("/beacon/ready"); })
        .wait_for("the cookie on disk", [&] { return std::filesystem::exists(data / "cookies.sqlite") && read_file(data / "cookies.sqlite").find("kept") != std::string::npos; },
            [&] { return listing(data); })
        .wait_for("the engine's disk cache", [&] { return any_file_under(cache, "WebKitCache/"); }, [&] { return listing(cache); })
        .then("quit", [&] { shell.app().quit(); });
    auto status = shell.run(steps);
    ASSERT_TRUE(status) << describe(status);

    EXPECT_EQ(read_file(data / "earlier-website-data"), "data");
    EXPECT_EQ(read_file(cache / "earlier-cache-entry"), "cache");
    EXPECT_FALSE(std::filesystem::exists(data / "cache")) << listing(data);
    EXPECT_FALSE(any_file_under(data, "WebKitCache")) << listing(data);
    EXPECT_TRUE(any_file_under(data, "localstorage/")) << listing(data);
    EXPECT_FALSE(any_file_under(cache, "cookies")) << listing(cache);
    EXPECT_FALSE(any_file_under(cache, "localstorage")) << listing(cache);
    // HSTS and the disk cache are caches to the engine too.
    EXPECT_TRUE(std::filesystem::exists(cache / "hsts-storage.sqlite")) << listing(cache);
    EXPECT_FALSE(any_file_under(data, "hsts")) << listing(data);
}

}
}
