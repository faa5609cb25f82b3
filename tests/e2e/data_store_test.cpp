#include "e2e_harness.h"

#include "platform/gtk/gtk_platform.h"
#include "platform/web_view_options.h"
#include "platform/window_options.h"

#include <gtest/gtest.h>

namespace orvelant::e2e {
namespace {

// One run of the application: its own platform (and so its own web context), a window
// and a web view on the given store, loading the cookie page once.
std::optional<std::string> cookie_seen_by_a_run(WebsiteDataStore const& store, std::string const& page)
{
    auto run = make_gtk_platform().value_or(nullptr);
    if (!run)
        return std::nullopt;
    RecordingWindowSink window_sink;
    FakeWebViewClient client;
    WindowOptions window_options;
    window_options.title = "Orvelant data store probe";
    auto window = run->create_window(40, window_options, window_sink);
    if (!window)
        return std::nullopt;
    WebViewOptions options;
    options.url = page;
    options.data_store = store;
    options.data_directory = store.directory;
    options.script_message_handler = "ipc";
    auto view = run->create_web_view(**window, options, client);
    if (!view)
        return std::nullopt;
    auto cookie = client.wait_for_message("cookie");
    view->reset();
    (*window)->destroy();
    if (!cookie)
        return std::nullopt;
    return cookie->body["before"].get<std::string>();
}

TEST(WkgWebContext, CookiesOutliveTheRunOnlyInAPersistentStore)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvelant-store-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    std::filesystem::path folder = pattern;
    LoopbackServer server(LoopbackServer::Scheme::Http);
    server.serve("/cookie.html", "text/html", read_file(fixture_path("cookie.html")));
    std::string page = server.url("/cookie.html");

    WebsiteDataStore persistent { .persistent = true, .directory = folder / "persistent" };
    EXPECT_EQ(cookie_seen_by_a_run(persistent, page), "");
    EXPECT_EQ(cookie_seen_by_a_run(persistent, page), "session=kept");

    WebsiteDataStore ephemeral { .persistent = false, .directory = folder / "ephemeral" };
    EXPECT_EQ(cookie_seen_by_a_run(ephemeral, page), "");
    EXPECT_EQ(cookie_seen_by_a_run(ephemeral, page), "");
    std::filesystem::remove_all(folder);
}

}
}
