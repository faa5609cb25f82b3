#include "bridge_harness.h"
#include "menu_session.h"

#include "bridge/channel_data_queue.h"
#include "bridge/event_channel.h"
#include "bridge/resource_table.h"

#include <gtest/gtest.h>

// What the shell keeps for a page lasts as long as that page: a new document starts with
// nothing of the last one's, and nothing the last one set in motion lands in it.
namespace orvelant {
namespace {

using headless::HeadlessWebView;
using namespace bridge_testing;
using nlohmann::json;

void commit(HeadlessWebView& web_view)
{
    web_view.load_url("shell://localhost/index.html");
    web_view.client().on_page_load(PageLoadEvent::Started, "shell://localhost/index.html");
}

// The objects a page made go with it, and the next page cannot reach them by id; the menu
// it installed as the application's menu stays installed.
TEST(PageLifetime, ANewDocumentReleasesTheLastOnesObjectsButNotTheInstalledMenu)
{
    MenuSession s;
    auto menu = s.call("new", json { { "kind", "Menu" }, { "options", { { "items", json::array({ { { "text", "Kept" } } }) } } } });
    auto loose = s.call("new", json { { "kind", "MenuItem" }, { "options", { { "text", "Loose" } } } });
    s.call("set_as_app_menu", [&] { return json { { "rid", s.rid(menu) } }; });
    std::vector<std::string> installed;
    std::size_t held_before = 0, held_after = 0;
    s.then([&] {
        auto* table = s.harness.application->bridge().resources().table(ResourceOwner::WebView, s.main_window());
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(s.harness.platform.app_menu());
        installed = s.harness.platform.app_menu()->lines();
        held_before = table->size();
        commit(s.web_view());
        held_after = table->size();
    });
    auto stale = s.call("text", [&] { return json { { "rid", s.rid(loose) }, { "kind", "MenuItem" } }; });
    std::vector<std::string> still_installed;
    s.then([&] { still_installed = s.harness.platform.app_menu()->lines(); });
    s.run();

    EXPECT_GE(held_before, 2u);
    EXPECT_EQ(held_after, 0u);
    EXPECT_EQ(s.error(stale), invalid_resource_message(s.rid(loose)));
    EXPECT_EQ(installed, std::vector<std::string> { "Kept" });
    EXPECT_EQ(still_installed, installed);
}

// Channel payloads the page never fetched go with the page, and with the web view.
TEST(PageLifetime, UnfetchedChannelDataGoesWithItsDocument)
{
    ShellHarness harness;
    std::optional<ChannelDataQueue::Payload> other, after_commit, after_close;
    harness.run([&](HeadlessWebView& web_view) {
        auto& queue = harness.application->bridge().channel_data();
        auto id = harness.application->windows().find_by_label("main")->id();
        commit(web_view);
        auto mine = queue.store(id, ReplyJson { "1" });
        auto elsewhere = queue.store(id + 100, ReplyJson { "2" });
        commit(web_view);
        after_commit = queue.take(id, mine);
        other = queue.take(id + 100, elsewhere);
        auto last = queue.store(id, RawBytes { "xyz" });
        harness.application->windows().find(id)->destroy();
        after_close = queue.take(id, last);
    });
    EXPECT_FALSE(after_commit);
    // Another web view's payload is not touched.
    EXPECT_TRUE(other);
    EXPECT_FALSE(after_close);
}

// A listen still on its way when a new document commits does not register for the new
// page: a close listener would otherwise hold every close without the page asking.
TEST(PageLifetime, AListenInFlightAcrossACommitIsDropped)
{
    ShellHarness harness;
    auto listen = [](std::string const& event) {
        return invoke("plugin:event|listen", "shell://localhost", json { { "event", event }, { "target", { { "kind", "Any" } } }, { "handler", 7 } }.dump());
    };
    std::shared_ptr<headless::SchemeExchange> settled, raced;
    std::size_t registered_without_commit = 0;
    harness.run(
        [&](HeadlessWebView& web_view) {
            commit(web_view);
            settled = harness.send(web_view, listen("shell://close-requested"));
        },
        [&](HeadlessWebView& web_view) {
            auto& bridge = harness.application->bridge();
            registered_without_commit = bridge.events().registry().size();
            raced = harness.send(web_view, listen("shell://close-requested"));
            // The command has run on its worker and posted the registration, which the
            // loop has yet to take; the page navigates first.
            bridge.runtime().wait_idle();
            commit(web_view);
        });
    ASSERT_TRUE(settled->response);
    EXPECT_EQ(registered_without_commit, 1u);
    auto& events = harness.application->bridge().events();
    EXPECT_EQ(events.registry().size(), 0u);
    EXPECT_FALSE(events.has_page_listener("shell://close-requested", {}));
    // No registration reached the caller: its request failed with its page.
    EXPECT_FALSE(raced->response);
    EXPECT_TRUE(raced->failed);
}

}
}
