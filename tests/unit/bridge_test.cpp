#include "bridge_harness.h"

#include "bridge/bridge.h"
#include "bridge/channel.h"
#include "startup/build_context.h"
#include "platform/headless/headless_platform.h"
#include "shell/options_from_definition.h"
#include "startup/application.h"

#include <gtest/gtest.h>

#include <thread>

namespace orvelant {
namespace {

using headless::HeadlessWebView;
using namespace bridge_testing;

TEST(DispatchGate, OutcomesByPageAndIdentifier)
{
    struct Case {
        std::string origin;
        std::string cmd;
        std::string answer;
    };
    std::string const local = "shell://localhost";
    std::string const product = "https://app.orvelant.com";
    std::vector<Case> const cases {
        { product, "plugin:window|title", "Command plugin:window|title not allowed by ACL" },
        { product, "plugin:app|version", "Command plugin:app|version not allowed by ACL" },
        { "https://elsewhere.example", "plugin:event|listen", "Command plugin:event|listen not allowed by ACL" },
        { product, "my_command", "Command my_command not allowed by ACL" },
        { product, "plugin:__SHELL_CHANNEL__|fetch", "missing channel id header" },
        { local, "plugin:__SHELL_CHANNEL__|fetch", "missing channel id header" },
        { local, "plugin:webview|internal_toggle_devtools", "Command internal_toggle_devtools not found" },
        { local, "plugin:tray|new", "plugin tray not found" },
        { local, "plugin:window|start_dragging", "Command plugin:window|start_dragging not allowed by ACL" },
        { local, "plugin:webview|print", "Command plugin:webview|print not allowed by ACL" },
        { local, "my_command", "Command my_command not found" },
        { local, "plugin:Window|title", "Command plugin:Window|title not allowed by ACL" },
        { local, "plugin:window", "Command plugin:window not allowed by ACL" },
        { local, "plugin:window|title|extra", "Command plugin:window|title|extra not allowed by ACL" },
        { local, "plugin:log|log", "Command plugin:log|log not allowed by ACL" },
        // Only the exact channel pseudo-command passes without a grant.
        { product, "plugin:__SHELL_CHANNEL__|fetch|x", "Command plugin:__SHELL_CHANNEL__|fetch|x not allowed by ACL" },
        { product, "plugin:__shell_channel__|fetch", "Command plugin:__shell_channel__|fetch not allowed by ACL" },
    };
    BridgeHarness harness;
    std::vector<std::shared_ptr<headless::SchemeExchange>> exchanges;
    harness.run([&](HeadlessWebView& web_view) {
        for (auto const& each : cases)
            exchanges.push_back(harness.send(web_view, invoke(each.cmd, each.origin)));
    });
    ASSERT_EQ(exchanges.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(error_text(*exchanges[i]), cases[i].answer) << cases[i].origin << " " << cases[i].cmd;
}

TEST(DispatchGate, AdmittedCommandsReachTheirPluginWithTheirGrants)
{
    BridgeHarness harness;
    std::vector<std::string> seen;
    std::shared_ptr<headless::SchemeExchange> title, missing, from_main2;
    harness.run([&](HeadlessWebView& web_view) {
        harness.bridge->plugins().add(Plugin { "tray", {
            { "new", [&](CommandCall call) {
                seen.push_back(call.command + " " + call.labels.window + " " + std::to_string(call.grants.size()));
                call.reply(ReplyJson { "\"Orvelant\"" });
            } },
        } });
        title = harness.send(web_view, invoke("plugin:tray|new", "shell://localhost"));
        missing = harness.send(web_view, invoke("plugin:tray|set_title", "shell://localhost"));

        // A second window whose label only starts like the granted one.
        auto* main2 = harness.host.open("main2", web_view.url());
        ASSERT_TRUE(main2);
        from_main2 = harness.send(*main2, invoke("plugin:tray|new", "shell://localhost"));
    });
    ASSERT_TRUE(title->response);
    EXPECT_EQ(*title->response->header("Shell-Response"), "ok");
    EXPECT_EQ(title->response->body, "\"Orvelant\"");
    EXPECT_EQ(seen, std::vector<std::string> { "new main 1" });
    EXPECT_EQ(error_text(*missing), "Command set_title not found");
    EXPECT_EQ(error_text(*from_main2), "Command plugin:tray|new not allowed by ACL");
}

TEST(InvokeTransport, SchemeFaultsAndMethods)
{
    BridgeHarness harness;
    std::shared_ptr<headless::SchemeExchange> options, get, bad;
    harness.run([&](HeadlessWebView& web_view) {
        auto preflight = invoke("plugin:window|title", "shell://localhost");
        preflight.method = "OPTIONS";
        options = harness.send(web_view, preflight);
        auto fetch = invoke("plugin:window|title", "shell://localhost");
        fetch.method = "GET";
        get = harness.send(web_view, fetch);
        bad = harness.send(web_view, invoke("plugin:window|title", "not a url"));
    });
    ASSERT_TRUE(options->response && get->response && bad->response);
    EXPECT_EQ(options->response->status, 200);
    EXPECT_EQ(get->response->status, 405);
    EXPECT_EQ(bad->response->status, 500);
    EXPECT_EQ(bad->response->body, "Origin header is not a valid URL");
    EXPECT_EQ(*bad->response->header("Content-Type"), "text/plain");
}

// A forged request gets no answer and no page callback runs, but nothing of it is kept:
// the engine's request fails at once, however many a page sends, and standard error gets
// one line a second, not one a request.
TEST(InvokeTransport, AWrongInvokeKeyFailsTheRequestAtOnceAndKeepsNothing)
{
    BridgeHarness harness;
    std::vector<std::shared_ptr<headless::SchemeExchange>> wrong;
    std::size_t evaluated_before = 0, evaluated_after = 0;
    bool ran = false;
    testing::internal::CaptureStderr();
    harness.run([&](HeadlessWebView& web_view) {
        harness.bridge->plugins().add(Plugin { "tray", { { "new", [&](CommandCall) { ran = true; } } } });
        web_view.load_url("shell://localhost/index.html");
        web_view.client().on_page_load(PageLoadEvent::Started, "shell://localhost/index.html");
        evaluated_before = web_view.evaluated().size();
        auto request = invoke("plugin:tray|new", "shell://localhost", std::string(64 * 1024, ' ') + "{}");
        std::erase_if(request.headers, [](auto const& header) { return header.first == "Shell-Invoke-Key"; });
        request.headers.emplace_back("Shell-Invoke-Key", std::string(19, 'k') + "x");
        for (int i = 0; i < 40; ++i) {
            wrong.push_back(harness.send(web_view, request));
            // Finished before the next one comes in, not when the web view goes.
            EXPECT_TRUE(wrong.back()->failed) << i;
        }
        for (int i = 0; i < 10; ++i)
            web_view.post_script_message(R"({"cmd":"plugin:tray|new","callback":1,"error":2,"payload":{},"__SHELL_INVOKE_KEY__":"wrong"})");
        evaluated_after = web_view.evaluated().size();
    });
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ran);
    for (auto const& exchange : wrong) {
        EXPECT_FALSE(exchange->response);
        EXPECT_TRUE(exchange->unanswered);
    }
    // Neither route ran a page callback.
    EXPECT_EQ(evaluated_after, evaluated_before);
    // Fifty drops within well under a second or two: one line, or two if a second ended
    // between them.
    auto lines = std::ranges::count(err, '\n');
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 2) << err;
    EXPECT_NE(err.find("invoke key"), std::string::npos);
    EXPECT_EQ(err.find(key), std::string::npos);
    EXPECT_EQ(err.find("wrong"), std::string::npos);
}

// Whatever request the core lets go of unanswered fails there and then.
TEST(InvokeTransport, ACallDroppedUnansweredFailsItsRequestAtOnce)
{
    BridgeHarness harness;
    std::shared_ptr<headless::SchemeExchange> dropped;
    bool failed_at_once = false;
    harness.run([&](HeadlessWebView& web_view) {
        harness.bridge->plugins().add(Plugin { "tray", { { "new", [](CommandCall) { } } } });
        dropped = harness.send(web_view, invoke("plugin:tray|new", "shell://localhost"));
        failed_at_once = dropped->failed;
    });
    EXPECT_TRUE(failed_at_once);
    EXPECT_TRUE(dropped->unanswered);
    EXPECT_FALSE(dropped->response);
}

TEST(InvokeTransport, FallbackMessagesAnswerWithCallbackScripts)
{
    BridgeHarness harness;
    HeadlessWebView* view = nullptr;
    std::size_t before = 0;
    harness.run([&](HeadlessWebView& web_view) {
        view = &web_view;
        web_view.load_url("shell://localhost/index.html");
        web_view.client().on_page_load(PageLoadEvent::Started, "shell://localhost/index.html");
        before = web_view.evaluated().size();
        auto message = [](std::string const& cmd, std::string const& invoke_key) {
            return nlohmann::json { { "cmd", cmd }, { "callback", 21 }, { "error", 22 }, { "options", { { "customProtocolIpcBlocked", true } } },
                { "payload", nlohmann::json::object() }, { "__SHELL_INVOKE_KEY__", invoke_key } }
                .dump();
        };
        web_view.post_script_message(message("plugin:tray|new", key));
        web_view.post_script_message("{not json");
        // Not UTF-8, or from a page without an absolute URL: ignored without a word.
        web_view.post_script_message("\xff");
        auto const& evaluated = web_view.evaluated();
        ASSERT_EQ(evaluated.size(), before + 2);
        EXPECT_EQ(evaluated[before], "window.__SHELL_INTERNALS__.runCallback(22, \"plugin tray not found\")");
        EXPECT_TRUE(evaluated[before + 1].starts_with("console.error(\"")) << evaluated[before + 1];
        web_view.load_url("");
        web_view.post_script_message(message("plugin:tray|new", key));
        EXPECT_EQ(evaluated.size(), before + 2);
    });
    ASSERT_NE(view, nullptr);
}

TEST(InvokeTransport, RepliesFromOtherThreadsArriveOnTheMainThread)
{
    BridgeHarness harness;
    std::shared_ptr<headless::SchemeExchange> exchange;
    harness.run([&](HeadlessWebView& web_view) {
        harness.bridge->plugins().add(Plugin { "tray", {
            { "new", [&](CommandCall call) {
                std::thread worker([call = std::move(call)]() mutable { call.reply(ReplyJson { "1" }); call.reply(ReplyJson { "2" }); });
                worker.join();
            } },
        } });
        exchange = harness.send(web_view, invoke("plugin:tray|new", "shell://localhost"));
        // Not answered on the worker: the engine's request is only touched on the loop.
        EXPECT_FALSE(exchange->response);
    });
    ASSERT_TRUE(exchange->response);
    EXPECT_EQ(exchange->response->body, "1");
}

TEST(InvokeTransport, AReplyAfterTheApplicationHasGoneFindsNothing)
{
    BridgeHarness harness;
    std::optional<CommandCall> kept;
    std::shared_ptr<headless::SchemeExchange> exchange;
    harness.run([&](HeadlessWebView& web_view) {
        harness.bridge->plugins().add(Plugin { "tray", { { "new", [&](CommandCall call) { kept = std::move(call); } } } });
        exchange = harness.send(web_view, invoke("plugin:tray|new", "shell://localhost"));
    });
    ASSERT_TRUE(kept);
    harness.end();
    // A worker finishing late: the web view and the loop are gone, the request was failed.
    std::thread([&] { kept->reply(ReplyJson { "1" }); }).join();
    EXPECT_FALSE(exchange->response);
    EXPECT_TRUE(exchange->failed);
}

TEST(Channels, SmallPayloadsInlineLargeOnesThroughTheQueue)
{
    BridgeHarness harness;
    harness.run([&](HeadlessWebView& web_view) {
        web_view.load_url("shell://localhost/index.html");
        web_view.client().on_page_load(PageLoadEvent::Started, "shell://localhost/index.html");
        auto& bridge = *harness.bridge;
        auto id = harness.platform.windows().front()->id();
        auto json_of_size = [](std::size_t size) { return "\"" + std::string(size - 2, 'j') + "\""; };
        {
            auto channel = bridge.open_channel(id, 5);
            channel->send_json(json_of_size(8191));
            channel->send_json(json_of_size(8192));
            channel->send_bytes(std::string(1023, 'b'));
            channel->send_bytes(std::string(1024, 'b'));
        }
    },
        // Sent from the loop thread, the scripts still run in order.
        [&](HeadlessWebView& web_view) {
            auto json_of_size = [](std::size_t size) { return "\"" + std::string(size - 2, 'j') + "\""; };
            auto const& scripts = web_view.evaluated();
            ASSERT_GE(scripts.size(), 5u);
            auto last = std::vector<std::string>(scripts.end() - 5, scripts.end());
            EXPECT_EQ(last[0], "window.__SHELL_INTERNALS__.runCallback(5, { message: " + json_of_size(8191) + ", index: 0 })");
            EXPECT_NE(last[1].find("invoke('plugin:__SHELL_CHANNEL__|fetch', null, { headers: { 'Shell-Channel-Id': '0' } })"), std::string::npos) << last[1];
            EXPECT_NE(last[1].find("runCallback(5, { message: response, index: 1 })"), std::string::npos);
            EXPECT_TRUE(last[2].starts_with("window.__SHELL_INTERNALS__.runCallback(5, { message: new Uint8Array([98,98,")) << last[2].substr(0, 80);
            EXPECT_TRUE(last[2].ends_with("]).buffer, index: 2 })"));
            EXPECT_NE(last[3].find("'Shell-Channel-Id': '1'"), std::string::npos);
            EXPECT_EQ(last[4], "window.__SHELL_INTERNALS__.runCallback(5, { end: true, index: 4 })");

            // The page collects each stored payload once.
            auto fetch = [&](std::string const& data_id) {
                return harness.send(web_view, invoke("plugin:__SHELL_CHANNEL__|fetch", "https://app.orvelant.com", "", { { "Shell-Channel-Id", data_id } }));
            };
            auto first = fetch("0");
            auto again = fetch("+0");
            auto bytes = fetch("1");
            auto unknown = fetch("99");
            ASSERT_TRUE(first->response && again->response && bytes->response && unknown->response);
            EXPECT_EQ(first->response->body, json_of_size(8192));
            EXPECT_EQ(*first->response->header("Content-Type"), "application/json");
            EXPECT_EQ(error_text(*again), "data not found");
            EXPECT_EQ(bytes->response->body, std::string(1024, 'b'));
            EXPECT_EQ(*bytes->response->header("Content-Type"), "application/octet-stream");
            EXPECT_EQ(error_text(*unknown), "data not found");
        });
}

TEST(Channels, ReferencesArePrefixedCallbackIds)
{
    EXPECT_EQ(parse_channel_reference("__CHANNEL__:42"), 42u);
    EXPECT_EQ(parse_channel_reference("__CHANNEL__:4294967296").error(), "invalid channel ID");
    EXPECT_EQ(parse_channel_reference("__CHANNEL__:x").error(), "invalid channel ID");
    EXPECT_EQ(parse_channel_reference("__CHANNEL__:").error(), "invalid channel ID");
    EXPECT_EQ(parse_channel_reference("CHANNEL:1").error(), "invalid channel string");
    EXPECT_EQ(parse_channel_reference(7).error(), "invalid channel value `7`, expected a string in the `__CHANNEL__:ID` format");
}

}
}

namespace orvelant {
namespace {

TEST(Channels, StoredPayloadsGoOnlyToTheirWebViewAndOnlyOnce)
{
    ChannelDataQueue queue;
    auto first = queue.store(1, ReplyJson { "[1]" });
    auto second = queue.store(1, RawBytes { "b" });
    EXPECT_EQ(second, first + 1);
    // Another page guessing the sequential id gets nothing, and does not use it up.
    EXPECT_FALSE(queue.take(2, first));
    auto taken = queue.take(1, first);
    ASSERT_TRUE(taken);
    EXPECT_EQ(std::get<ReplyJson>(*taken).text, "[1]");
    EXPECT_FALSE(queue.take(1, first));
    EXPECT_TRUE(queue.take(1, second));
}

}
}
