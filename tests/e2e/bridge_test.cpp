#include "bridged_page.h"
#include "e2e_harness.h"

#include "bridge/bridge.h"
#include "bridge/channel_plugin.h"
#include "bridge/core_plugins.h"
#include "bridge/page_scripts.h"
#include "startup/build_context.h"
#include "config/command_authority.h"
#include "config/security_policy.h"

#include <gtest/gtest.h>

// The whole bridge in a real page: the injected scripts, both routes of the transport,
// the invoke key and the dispatch gate, with stand-in plugins or the product's own.
namespace orvelant::e2e {
namespace {

constexpr WebViewId bridged_id = 2000;
std::string const invoke_key = "e2e-invoke-key-00000";

struct BridgedWebView {
    enum class Plugins {
        StandIns,
        Product,
    };

    OneViewHost host { bridged_id };
    CommandAuthority authority { *product_command_table() };
    SecurityPolicy security { product_security_policy() };
    // What the product's plugins answer from; it outlives them.
    std::optional<AppContext> context;
    Bridge bridge { host, host.poster(), authority, security, invoke_key, platform().os_name() };
    BridgedClient client { bridge, bridged_id };
    LoopbackServer https { LoopbackServer::Scheme::Https };
    BridgedWindow shown { bridged_id, "bridge", bridge, client, "127.0.0.1" };
    std::unique_ptr<NativeWebView>& view { shown.view };

    explicit BridgedWebView(Plugins plugins = Plugins::StandIns)
    {
        if (plugins == Plugins::Product)
            add_product_plugins();
        else
            add_stand_ins();
        https.serve("/bridge.html", "text/html", read_file(fixture_path("bridge.html")));
        host.view = view.get();
    }

    void add_stand_ins()
    {
        bridge.plugins().add(make_channel_plugin(bridge.channel_data()));
        // A stand-in for the app plugin: `version` answers, `name` echoes what it was sent.
        bridge.plugins().add(Plugin { "app", {
            { "version", [](CommandCall call) { call.reply(ReplyJson { "\"0.1.0\"" }); } },
            { "name", [](CommandCall call) {
                if (auto* bytes = std::get_if<RawBytes>(&call.request.body))
                    call.reply(std::move(*bytes));
                else
                    call.reply(ReplyJson { std::get<JsonBody>(call.request.body).value().dump() });
            } },
        } });
    }

    void add_product_plugins()
    {
        auto built = build_context(product_context_source(), AssetTable {});
        ASSERT_TRUE(built) << built.error();
        context.emplace(std::move(*built));
        for (auto& plugin : core_plugins({ bridge, *context }))
            bridge.plugins().add(std::move(plugin));
    }

    ~BridgedWebView() { host.view = nullptr; }

    bool load(std::string const& url) { return shown.load(client, url); }

    // Runs `call(id, …)` in the page and waits for its outcome.
    nlohmann::json call(int id, std::string const& arguments)
    {
        auto from = client.messages.size();
        view->evaluate_script("call(" + std::to_string(id) + ", " + arguments + ")");
        auto result = client.wait_for_message("result", from);
        return result ? result->body : nlohmann::json();
    }
};

nlohmann::json outcome(bool ok, nlohmann::json value, int id)
{
    return { { "type", "result" }, { "id", id }, { "ok", ok }, { "value", std::move(value) } };
}

TEST(Bridge, LocalPageReachesGrantedCommandsOverTheSchemeRoute)
{
    BridgedWebView page;
    ASSERT_TRUE(page.load("shell://localhost/bridge.html"));
    EXPECT_EQ(page.call(1, "'plugin:app|version'"), outcome(true, "0.1.0", 1));
    EXPECT_EQ(page.call(2, "'plugin:window|start_dragging'"), outcome(false, "Command plugin:window|start_dragging not allowed by ACL", 2));
    EXPECT_EQ(page.call(3, "'plugin:tray|new'"), outcome(false, "plugin tray not found", 3));
    EXPECT_EQ(page.call(4, "'plugin:app|name', { a: [1, 'two'] }"), outcome(true, { { "a", { 1, "two" } } }, 4));
    // Bytes travel raw both ways: 1 MiB out, the same buffer back.
    EXPECT_EQ(page.call(5, "'plugin:app|name', new Uint8Array(1 << 20).map((_, i) => i % 251).buffer"),
        outcome(true, { { "kind", "buffer" }, { "length", 1 << 20 }, { "sum", 22401 } }, 5));
    // A plain array of byte values is those bytes; any other array stays JSON rather than
    // becoming its text.
    EXPECT_EQ(page.call(6, "'plugin:app|name', [1, 2, 250]"), outcome(true, { { "kind", "buffer" }, { "length", 3 }, { "sum", 253 } }, 6));
    EXPECT_EQ(page.call(7, "'plugin:app|name', [1.5, 2]"), outcome(true, { { "kind", "array" }, { "length", 2 }, { "sum", 3.5 } }, 7));
    EXPECT_EQ(page.call(8, "'plugin:app|name', new Uint8Array([7, 8]).buffer"), outcome(true, { { "kind", "buffer" }, { "length", 2 }, { "sum", 15 } }, 8));

    ASSERT_EQ(page.client.ipc_requests.size(), 8u);
    auto const& first = page.client.ipc_requests.front();
    EXPECT_EQ(first.url, "ipc://localhost/plugin%3Aapp%7Cversion");
    ASSERT_NE(first.header("Origin"), nullptr);
    EXPECT_EQ(*first.header("Origin"), "shell://localhost");
    EXPECT_EQ(*first.header("Shell-Invoke-Key"), invoke_key);
    EXPECT_EQ(*page.client.ipc_requests.back().header("Content-Type"), "application/octet-stream");
}

TEST(Bridge, ALocalPageGetsTheAnswersOfTheProductsPlugins)
{
    BridgedWebView page(BridgedWebView::Plugins::Product);
    ASSERT_TRUE(page.load("shell://localhost/bridge.html"));
    EXPECT_EQ(page.call(1, "'plugin:app|version'"), outcome(true, "0.1.0", 1));
    EXPECT_EQ(page.call(2, "'plugin:app|bundle_type'"), outcome(true, nullptr, 2));
    EXPECT_EQ(page.call(3, "'plugin:path|join', { paths: ['a', '..', 'b', 'c.txt'] }"), outcome(true, "b/c.txt", 3));
    EXPECT_EQ(page.call(4, "'plugin:path|dirname', { path: '/' }"), outcome(false, "path does not have a parent", 4));
    EXPECT_EQ(page.call(5, "'plugin:path|normalize', new Uint8Array([47, 97])"),
        outcome(false, "command normalize expected a value for key path but the IPC call used a bytes payload", 5));
    EXPECT_EQ(page.call(6, "'plugin:app|register_listener', { event: 'x', handler: 1 }"), outcome(false, "Command register_listener not found", 6));
}

TEST(Bridge, TheRemotePageIsRefusedEveryCommand)
{
    BridgedWebView page;
    auto url = page.https.url("/bridge.html");
    ASSERT_TRUE(page.load(url));
    EXPECT_EQ(page.call(1, "'plugin:app|version'"), outcome(false, "Command plugin:app|version not allowed by ACL", 1));
    EXPECT_EQ(page.call(2, "'plugin:window|internal_toggle_maximize'"), outcome(false, "Command plugin:window|internal_toggle_maximize not allowed by ACL", 2));
    // The channel fetch passes the gate for every page.
    EXPECT_EQ(page.call(3, "'plugin:__SHELL_CHANNEL__|fetch'"), outcome(false, "missing channel id header", 3));
    ASSERT_FALSE(page.client.ipc_requests.empty());
    EXPECT_EQ(*page.client.ipc_requests.front().header("Origin"), page.https.url(""));
}

TEST(Bridge, AfterTheSchemeRouteFailsMessagesCarryTheCalls)
{
    BridgedWebView page;
    ASSERT_TRUE(page.load("shell://localhost/bridge-no-fetch.html"));
    EXPECT_EQ(page.call(1, "'plugin:app|version'"), outcome(true, "0.1.0", 1));
    EXPECT_EQ(page.call(2, "'plugin:window|title'"), outcome(false, "plugin window not found", 2));
    // Bytes cannot travel raw in a message: they come back as numbers.
    EXPECT_EQ(page.call(3, "'plugin:app|name', new Uint8Array([1, 2, 250])"), outcome(true, { { "kind", "array" }, { "length", 3 }, { "sum", 253 } }, 3));
    EXPECT_EQ(page.call(4, "'plugin:app|name', new Uint8Array([7, 8]).buffer"), outcome(true, { { "kind", "array" }, { "length", 2 }, { "sum", 15 } }, 4));
    EXPECT_EQ(page.call(5, "'plugin:app|name', { inner: new Uint8Array([9]) }"), outcome(true, { { "inner", { 9 } } }, 5));
    std::size_t fallback_messages = 0;
    for (auto const& message : page.client.messages) {
        if (!message.body.contains("cmd"))
            continue;
        ++fallback_messages;
        EXPECT_EQ(message.body["options"]["customProtocolIpcBlocked"], true);
        EXPECT_EQ(message.body["__SHELL_INVOKE_KEY__"], invoke_key);
    }
    EXPECT_EQ(fallback_messages, 5u);

    // A message with another key is never answered: the call after it is, and by then
    // neither of the forged message's callbacks has run.
    page.view->evaluate_script(R"js(
        const mark = () => { window.forgedAnswered = true; };
        window.ipc.postMessage(JSON.stringify({ cmd: 'plugin:app|version',
            callback: __SHELL_INTERNALS__.transformCallback(mark, true), error: __SHELL_INTERNALS__.transformCallback(mark, true),
            payload: {}, __SHELL_INVOKE_KEY__: 'x'.repeat(20) }));
        __SHELL_INTERNALS__.invoke('plugin:app|version').then(() => report({ type: 'forged', answered: !!window.forgedAnswered }));
    )js");
    auto forged = page.client.wait_for_message("forged");
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->body["answered"], false);
}


// A request with a made-up key is dropped, and the engine's request with it: the page's
// fetch rejects at once instead of waiting, body and all, until the web view goes.
TEST(Bridge, AForgedRequestFailsAtOnceAndItsFetchRejects)
{
    BridgedWebView page;
    ASSERT_TRUE(page.load("shell://localhost/bridge.html"));
    auto from = page.client.messages.size();
    page.view->evaluate_script(R"js(
        fetch('ipc://localhost/plugin%3Aapp%7Cversion', { method: 'POST', body: 'x'.repeat(1 << 20),
            headers: { 'Content-Type': 'application/octet-stream', 'Shell-Callback': '1', 'Shell-Error': '2', 'Shell-Invoke-Key': 'y'.repeat(20) } })
            .then((response) => report({ type: 'forged', outcome: 'resolved', status: response.status }), () => report({ type: 'forged', outcome: 'rejected' }));
    )js");
    auto forged = page.client.wait_for_message("forged", from);
    ASSERT_TRUE(forged) << "the forged request was left pending";
    EXPECT_EQ(forged->body["outcome"], "rejected");
    ASSERT_EQ(page.client.ipc_requests.size(), 1u);
    EXPECT_EQ(page.client.ipc_requests.front().body.size(), std::size_t { 1 } << 20);
    // The page's own calls are untouched by it.
    EXPECT_EQ(page.call(1, "'plugin:app|version'"), outcome(true, "0.1.0", 1));
}

}
}
