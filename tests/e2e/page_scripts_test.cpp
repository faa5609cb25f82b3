#include "bridged_page.h"
#include "e2e_harness.h"

#include "bridge/page_scripts.h"
#include "config/command_authority.h"
#include "config/security_policy.h"
#include "platform/gtk/gtk_window.h"
#include "platform/gtk/wkg_web_view.h"
#include "platform/web_view_options.h"
#include "platform/window_options.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

namespace orvelant::e2e {
namespace {

using nlohmann::json;

// 20 characters, among them the two that a JavaScript string literal must escape.
constexpr char invoke_key[] = "q'8\\Lm/&<>{}@%$#r!2z";

// The page's own report of every new document, after the shell's scripts, where an
// application's scripts would go.
constexpr char document_reporter[]
    = "window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({ type: 'document', url: location.href }));";

constexpr char blank_page[] = "<!doctype html><html><head><title>page</title></head><body></body></html>";

// Answers under test, by command: the request's own body and type back, a text, a refusal,
// or null. "plugin:test|blocked" lacks the CORS headers, so the page's fetch fails.
std::vector<std::string> const commands {
    "plugin:test|echo",
    "plugin:test|text",
    "plugin:test|refuse",
    "plugin:test|blocked",
    "plugin:window|start_dragging",
    "plugin:window|internal_toggle_maximize",
    "plugin:webview|print",
    "plugin:webview|set_webview_zoom",
};

struct IpcRequest {
    std::string command;
    HeaderList headers;
    std::string body;

    std::string header(std::string const& name) const
    {
        for (auto const& [key, value] : headers) {
            if (g_ascii_strcasecmp(key.c_str(), name.c_str()) == 0)
                return value;
        }
        return "(absent)";
    }
};

SchemeResponse answer(std::string const& command, SchemeRequest const& request)
{
    HeaderList headers {
        { "Access-Control-Allow-Origin", "*" },
        { "Access-Control-Expose-Headers", "Shell-Response" },
    };
    auto reply = [&](char const* outcome, std::string type, std::string body) {
        headers.emplace_back("Shell-Response", outcome);
        headers.emplace_back("Content-Type", std::move(type));
        return SchemeResponse { 200, headers, std::move(body) };
    };
    if (command == "plugin:test|echo") {
        std::string type = IpcRequest { command, request.headers, "" }.header("Content-Type");
        return reply("ok", type, request.body);
    }
    if (command == "plugin:test|text")
        return reply("ok", "text/plain", "plain text");
    if (command == "plugin:test|refuse")
        return reply("error", "application/json", R"("refused")");
    if (command == "plugin:test|blocked")
        return { 200, { { "Content-Type", "application/json" }, { "Shell-Response", "ok" } }, "null" };
    if (command == "plugin:webview|print")
        return reply("ok", "application/json", R"("printed")");
    return reply("ok", "application/json", "null");
}

// A window whose web view has the shell's page environment, rendered for `os_name`, and
// answers its invoke requests as the native side of the transport does.
class PageView {
public:
    PageView(WindowId id, std::string_view os_name, PageScriptSettings const& settings, LogicalPosition position)
    {
        WindowOptions window_options;
        window_options.label = settings.window_label;
        window_options.title = "Orvelant page scripts";
        window_options.inner_size = { 400, 300 };
        window_options.position = position;
        auto window = platform().create_window(id, window_options, m_window_sink);
        EXPECT_TRUE(window) << window.error();
        this->window = std::move(*window);

        WebViewOptions options;
        options.label = settings.web_view_label;
        options.url = "about:blank";
        options.data_store.persistent = false;
        options.custom_schemes = { "shell", "ipc" };
        options.script_message_handler = "ipc";
        options.initialization_scripts
            = page_scripts(settings, product_security_policy(), os_name, render_transport_script(invoke_key));
        options.initialization_scripts.push_back(document_reporter);
        auto view = platform().create_web_view(*this->window, options, client);
        EXPECT_TRUE(view) << view.error();
        this->view = std::move(*view);

        for (char const* page : { "/page.html", "/a.html", "/b.html", "/c.html" }) {
            client.scheme_routes[page] = [](SchemeRequest const&) {
                return SchemeResponse { 200, { { "Content-Type", "text/html" } }, blank_page };
            };
        }
        for (auto const& command : commands) {
            auto route = [this, command](SchemeRequest const& request) {
                requests.push_back({ command, request.headers, request.body });
                return answer(command, request);
            };
            // The route's key is the request's path, percent-decoded or not, depending on
            // how the client parses it; both name the command.
            gtk::GCharPtr escaped(g_uri_escape_string(command.c_str(), nullptr, FALSE));
            client.scheme_routes["/" + command] = route;
            client.scheme_routes["/" + std::string(escaped.get())] = route;
        }
    }

    ~PageView()
    {
        view.reset();
        if (window)
            window->destroy();
    }

    // Loads one of the blank pages and waits for its document.
    bool open(std::string const& path = "/page.html")
    {
        std::size_t from = client.messages.size();
        view->load_url("shell://localhost" + path);
        return client.wait_for_message("document", from).has_value();
    }

    // Runs `body` as the body of an async function in the page: {"value": what it returned}
    // or {"error": the text of what it threw}.
    json run(std::string const& body)
    {
        std::size_t from = client.messages.size();
        view->evaluate_script("(async () => {\n" + body + R"js(
})().then(
  (value) => window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({ type: 'result', value: value === undefined ? null : value })),
  (error) => window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({ type: 'result', error: String(error) })));
)js");
        auto result = client.wait_for_message("result", from);
        if (!result)
            return { { "error", "no result" } };
        return result->body;
    }

    std::vector<std::string> commands_since(std::size_t from) const
    {
        std::vector<std::string> seen;
        for (std::size_t index = from; index < requests.size(); ++index) {
            if (requests[index].command != "plugin:test|echo")
                seen.push_back(requests[index].command);
        }
        return seen;
    }

    FakeWebViewClient client;
    std::unique_ptr<NativeWindow> window;
    std::unique_ptr<NativeWebView> view;
    std::vector<IpcRequest> requests;

private:
    RecordingWindowSink m_window_sink;
};

class PageScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_linux = std::make_unique<PageView>(1100, "linux", PageScriptSettings { "main", "main", false, true },
            LogicalPosition { 1000, 100 });
        // Labels with the characters a script must escape; no zoom keys.
        s_macos = std::make_unique<PageView>(1101, "macos",
            PageScriptSettings { "win'dow\"\\", "vi\u00e9w</script>", false, false }, LogicalPosition { 1450, 100 });
    }

    static void TearDownTestSuite()
    {
        s_linux.reset();
        s_macos.reset();
    }

    static std::unique_ptr<PageView> s_linux;
    static std::unique_ptr<PageView> s_macos;
};

std::unique_ptr<PageView> PageScripts::s_linux;
std::unique_ptr<PageView> PageScripts::s_macos;

TEST_F(PageScripts, TheBridgeObjectStaysAndItsMembersAreReadOnly)
{
    ASSERT_TRUE(s_linux->open());
    json result = s_linux->run(R"js(
const internals = window.__SHELL_INTERNALS__;
window.__SHELL_INTERNALS__ = {};
let strictAssignmentThrows = false;
try {
  (function () { 'use strict'; window.__SHELL_INTERNALS__ = {}; })();
} catch (error) {
  strictAssignmentThrows = error instanceof TypeError;
}
const flags = (object, name) => {
  const property = Object.getOwnPropertyDescriptor(object, name);
  return property && [typeof property.value, property.writable, property.enumerable, property.configurable];
};
const members = ['postMessage', 'metadata', '__SHELL_PATTERN__', 'ipc', 'convertFileSrc', 'transformCallback',
  'unregisterCallback', 'runCallback', 'callbacks', 'invoke'];
return {
  kept: window.__SHELL_INTERNALS__ === internals,
  strictAssignmentThrows,
  keys: Object.keys(internals),
  ordinary: Object.isExtensible(internals) && Object.getPrototypeOf(internals) === Object.prototype,
  root: flags(window, '__SHELL_INTERNALS__'),
  members: Object.fromEntries(members.map((name) => [name, flags(internals, name)])),
  isShell: [window.isShell, flags(window, 'isShell')],
  shim: [flags(window, 'ipc'), Object.isFrozen(window.ipc), Object.keys(window.ipc)],
  frozen: [Object.isFrozen(internals.ipc), Object.isFrozen(internals.__SHELL_PATTERN__)],
  pattern: internals.__SHELL_PATTERN__,
  registry: internals.callbacks instanceof Map,
  metadata: internals.metadata,
  path: internals.plugins.path,
  events: [typeof window.__SHELL_EVENT_PLUGIN_INTERNALS__.unregisterListener,
    typeof window.__internal_unstable_listeners_function_id__],
};
)js");
    json read_only_function = json::array({ "function", false, false, false });
    json read_only_object = json::array({ "object", false, false, false });
    json expected {
        { "kept", true },
        { "strictAssignmentThrows", true },
        { "keys", json::array({ "plugins" }) },
        { "ordinary", true },
        { "root", read_only_object },
        { "members",
            {
                { "postMessage", read_only_function },
                { "metadata", read_only_object },
                { "__SHELL_PATTERN__", read_only_object },
                { "ipc", read_only_function },
                { "convertFileSrc", read_only_function },
                { "transformCallback", read_only_function },
                { "unregisterCallback", read_only_function },
                { "runCallback", read_only_function },
                { "callbacks", read_only_object },
                { "invoke", read_only_function },
            } },
        { "isShell", json::array({ true, json::array({ "boolean", false, false, false }) }) },
        { "shim", json::array({ read_only_object, true, json::array({ "postMessage" }) }) },
        { "frozen", json::array({ true, true }) },
        { "pattern", { { "pattern", "brownfield" } } },
        { "registry", true },
        { "metadata", { { "currentWindow", { { "label", "main" } } }, { "currentWebview", { { "label", "main" } } } } },
        { "path", { { "sep", "/" }, { "delimiter", ":" } } },
        { "events", json::array({ "function", "function" }) },
    };
    EXPECT_EQ(result, json({ { "type", "result" }, { "value", expected } }));

    ASSERT_TRUE(s_macos->open());
    EXPECT_EQ(s_macos->run("return window.__SHELL_INTERNALS__.metadata;")["value"],
        json({ { "currentWindow", { { "label", "win'dow\"\\" } } }, { "currentWebview", { { "label", "vi\u00e9w</script>" } } } }));
}

TEST_F(PageScripts, InvokeSendsTheCommandOverTheCustomProtocolAndSettlesWithTheAnswer)
{
    PageView& page = *s_linux;
    ASSERT_TRUE(page.open());
    std::size_t from = page.requests.size();
    json result = page.run(R"js(
const internals = window.__SHELL_INTERNALS__;
const settle = (promise) => promise.then((value) => ({ value }), (error) => ({ error }));
const converted = {
  map: new Map([['k', 'v']]),
  list: new Uint8Array([1, 2]),
  buffer: new Uint8Array([3]).buffer,
  custom: { __SHELL_TO_IPC_KEY__: () => 'converted' },
};
const options = { headers: { 'X-Extra': 'extra', 'Shell-Invoke-Key': 'forged' } };
const raw = await settle(internals.invoke('plugin:test|echo', new Uint8Array([0, 255, 7]).buffer));
return {
  json: await settle(internals.invoke('plugin:test|echo', converted, options)),
  empty: await settle(internals.invoke('plugin:test|echo')),
  raw: raw.value instanceof ArrayBuffer ? Array.from(new Uint8Array(raw.value)) : raw,
  text: await settle(internals.invoke('plugin:test|text')),
  refused: await settle(internals.invoke('plugin:test|refuse')),
  registered: internals.callbacks.size,
};
)js");
    json converted { { "map", { { "k", "v" } } }, { "list", { 1, 2 } }, { "buffer", { 3 } }, { "custom", "converted" } };
    EXPECT_EQ(result["value"],
        json({
            { "json", { { "value", converted } } },
            { "empty", { { "value", json::object() } } },
            { "raw", { 0, 255, 7 } },
            { "text", { { "value", "plain text" } } },
            { "refused", { { "error", "refused" } } },
            { "registered", 0 },
        }))
        << result.dump();

    ASSERT_EQ(page.requests.size(), from + 5);
    IpcRequest const& raw = page.requests[from];
    EXPECT_EQ(raw.header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(raw.body, std::string("\x00\xff\x07", 3));
    IpcRequest const& converted_request = page.requests[from + 1];
    EXPECT_EQ(converted_request.command, "plugin:test|echo");
    EXPECT_EQ(converted_request.header("Content-Type"), "application/json");
    EXPECT_EQ(converted_request.body, R"({"map":{"k":"v"},"list":[1,2],"buffer":[3],"custom":"converted"})");
    EXPECT_EQ(converted_request.header("X-Extra"), "extra");
    EXPECT_EQ(page.requests[from + 2].body, "{}");
    for (std::size_t index = from; index < page.requests.size(); ++index) {
        IpcRequest const& request = page.requests[index];
        EXPECT_EQ(request.header("Shell-Invoke-Key"), invoke_key) << index;
        std::string callback = request.header("Shell-Callback");
        std::string error = request.header("Shell-Error");
        for (std::string const& id : { callback, error }) {
            EXPECT_TRUE(!id.empty() && std::ranges::all_of(id, [](char c) { return c >= '0' && c <= '9'; })
                && std::stoull(id) <= 0xffffffffull)
                << index << ": " << id;
        }
        EXPECT_NE(callback, error);
    }
}

TEST_F(PageScripts, PayloadsAreSentAsTheReplacerWouldWriteThemWhereverTheConvertedValueHides)
{
    PageView& page = *s_linux;
    ASSERT_TRUE(page.open());
    // A hundred objects, each {"a": around the next, with bytes at the bottom.
    std::string deep;
    for (int level = 0; level < 100; ++level)
        deep += R"({"a":)";
    deep += R"({"b":[9]})" + std::string(100, '}');
    // Each payload's JSON text, whether or not it holds a value the replacer converts.
    std::vector<std::pair<std::string, std::string>> const cases {
        { "{ a: [1, { b: 'c' }], d: null, e: undefined, f: () => 1 }", R"({"a":[1,{"b":"c"}],"d":null})" },
        { "{ list: [[{ m: new Map([['k', 1]]) }]] }", R"({"list":[[{"m":{"k":1}}]]})" },
        { "{ t: { toJSON: () => new Map([['x', 2]]) } }", R"({"t":{"x":2}})" },
        { "{ o: Object.create({ __SHELL_TO_IPC_KEY__: () => 'inherited' }) }", R"({"o":"inherited"})" },
        { "{ when: new Date(0), view: new Int16Array([5]) }", R"({"when":"1970-01-01T00:00:00.000Z","view":{"0":5}})" },
        { "{ m: new Map([['k', new Uint8Array([1])], ['__proto__', 2]]), c: { __SHELL_TO_IPC_KEY__: () => new Map([['x', 1]]) } }",
            R"({"m":{"k":[1],"__proto__":2},"c":{}})" },
        { "{ bytes: new Uint8Array([1, 2]), sparse: [1, , () => 1, undefined], gone: undefined }", R"({"bytes":[1,2],"sparse":[1,null,null,null]})" },
        { "[...Array(100)].reduce((inner) => ({ a: inner }), { b: new Uint8Array([9]) })", deep },
    };
    std::string calls;
    for (auto const& entry : cases)
        calls += "await internals.invoke('plugin:test|echo', " + entry.first + ");\n";
    std::size_t from = page.requests.size();
    json result = page.run("const internals = window.__SHELL_INTERNALS__;\n" + calls + "return true;");
    EXPECT_EQ(result["value"], true) << result.dump();
    ASSERT_EQ(page.requests.size(), from + cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index)
        EXPECT_EQ(page.requests[from + index].body, cases[index].second) << cases[index].first;
}

// The shell's bridge behind the fixture page, with `plugin:app|name` answering null: what
// a payload's text is when it reaches the native side, by either route.
struct BridgedEcho {
    static constexpr WebViewId id = 2100;
    inline static std::string const key = "e2e-encoder-key-0000";

    OneViewHost host { id };
    CommandAuthority authority { *product_command_table() };
    SecurityPolicy security { product_security_policy() };
    Bridge bridge { host, host.poster(), authority, security, key, platform().os_name() };
    BridgedClient client { bridge, id };
    BridgedWindow shown { id, "encoder", bridge, client };

    BridgedEcho()
    {
        bridge.plugins().add(Plugin { "app", { { "name", [](CommandCall call) { call.reply(ReplyJson { "null" }); } } } });
        host.view = shown.view.get();
    }
    ~BridgedEcho() { host.view = nullptr; }

    // The payload texts of the calls the native side received since `from` (messages) and
    // `from_requests` (scheme requests), in order.
    std::vector<std::string> payloads(std::size_t from, std::size_t from_requests) const
    {
        std::vector<std::string> texts;
        for (std::size_t index = from_requests; index < client.ipc_requests.size(); ++index)
            texts.push_back(client.ipc_requests[index].body);
        // A message is the call around its payload, which comes last but for the key.
        std::string const tail = R"(,"__SHELL_INVOKE_KEY__":)" + json(key).dump() + "}";
        for (std::size_t index = from; index < client.messages.size(); ++index) {
            std::string const& text = client.messages[index].text;
            if (!client.messages[index].body.contains("cmd"))
                continue;
            auto start = text.find(R"(},"payload":)");
            if (start == std::string::npos || !text.ends_with(tail)) {
                texts.push_back("(no payload) " + text);
                continue;
            }
            start += std::string_view(R"(},"payload":)").size();
            texts.push_back(text.substr(start, text.size() - tail.size() - start));
        }
        return texts;
    }
};

// Whatever a payload holds, its text is JSON.stringify's with the replacer, on both routes:
// a boxed value beside a Map or bytes is the value it boxes, and what JSON.stringify
// refuses (cycles, BigInts) is refused with the same error before anything is sent.
TEST(PayloadEncoding, EveryPayloadIsWrittenAsJsonStringifyWithTheReplacerWritesIt)
{
    std::vector<std::string> const payloads {
        "{ m: new Map([['k', new String('s')]]), b: new Uint8Array([1, 2]), s: new String('s'), n: new Number(5), f: new Boolean(false) }",
        "{ b: new ArrayBuffer(2), list: [new Number(-0), new Number(NaN), new String(''), Object(Symbol('x')), -0, NaN, Infinity] }",
        "{ m: new Map([['a', [new Boolean(true), new Map([['x', new Number(1)]])]]]), t: new Int16Array([3]) }",
        "{ s: new String('plain'), n: new Number(5), f: new Boolean(false) }",
        "{ m: new Map(), big: Object(1n) }",
        "{ b: new Uint8Array([1]), big: 1n }",
        "(() => { const o = { m: new Map() }; o.self = o; return o; })()",
        "(() => { const m = new Map(); const o = { m }; m.set('back', o); return o; })()",
        "{ b: new Uint8Array([1]), d: new Date(0), t: { toJSON(key) { return key + '!'; } }, u: [{ toJSON: (key) => new Number(key.length + 10) }] }",
        "{ m: new Map([['f', () => 1], ['u', undefined], ['s', Symbol('s')]]), a: [1, , undefined, () => 2, Symbol('s')], gone: undefined, fn() {} }",
        "{ b: new ArrayBuffer(1), get g() { return new String('got'); }, o: { get m() { return new Map([['k', new Number(3)]]); } } }",
        "{ b: new Uint8Array([5]), o: Object.defineProperty(Object.assign(Object.create(null), { k: new Number(2) }), "
        "'__proto__', { value: new String('p'), enumerable: true }) }",
        "{ m: new Map(), c: { __SHELL_TO_IPC_KEY__: () => new String('c') }, d: { __SHELL_TO_IPC_KEY__: () => new Uint8Array([4]) } }",
        "[...Array(80)].reduce((inner) => ({ a: inner }), { m: new Map([['x', new Number(7)]]), s: new String('deep') })",
        "{ m: new Map([[1, 'one'], [{}, 'obj']]), e: new Uint8Array(0), text: 'bytes-\"', esc: '\"\\\\\\n\\u2028' }",
        "{ k: { b: new Uint8Array([200, 0, 255]) }, w: new Map([['b', new ArrayBuffer(3)]]), big: new Uint8Array(5000).fill(7) }",
        "{ v: new Uint8ClampedArray([1]), f: new Float64Array([0.5, -0]), dv: new DataView(new ArrayBuffer(2)), m: new Map() }",
        "{ m: new Map(), e: new Error('x'), r: /re/g, set: new Set([1]) }",
    };
    std::string makers;
    for (auto const& payload : payloads)
        makers += "  () => (" + payload + "),\n";
    // The rule, written out: JSON.stringify with this replacer.
    std::string const script = "const makers = [\n" + makers + R"js(];
const replacer = (_key, value) => {
  if (value instanceof Map) return Object.fromEntries(value.entries());
  if (value instanceof Uint8Array) return Array.from(value);
  if (value instanceof ArrayBuffer) return Array.from(new Uint8Array(value));
  if (typeof value === 'object' && value !== null && '__SHELL_TO_IPC_KEY__' in value) return value.__SHELL_TO_IPC_KEY__();
  return value;
};
const outcomes = [];
for (const make of makers) {
  let text;
  try {
    text = JSON.stringify(make(), replacer);
  } catch (failure) {
    text = `threw ${failure.name}`;
  }
  let sent;
  try {
    await window.__SHELL_INTERNALS__.invoke('plugin:app|name', make());
    sent = 'sent';
  } catch (failure) {
    sent = `threw ${failure.name}`;
  }
  outcomes.push({ text, sent });
}
report({ type: 'encoded', outcomes });
)js";
    BridgedEcho page;
    for (char const* route : { "/bridge.html", "/bridge-no-fetch.html" }) {
        SCOPED_TRACE(route);
        ASSERT_TRUE(page.shown.load(page.client, std::string("shell://localhost") + route));
        std::size_t from = page.client.messages.size();
        std::size_t from_requests = page.client.ipc_requests.size();
        page.shown.view->evaluate_script("(async () => {\n" + script + "})();");
        auto encoded = page.client.wait_for_message("encoded", from);
        ASSERT_TRUE(encoded);
        json const& outcomes = encoded->body["outcomes"];
        ASSERT_EQ(outcomes.size(), payloads.size());
        std::vector<std::string> expected;
        for (std::size_t index = 0; index < payloads.size(); ++index) {
            std::string text = outcomes[index]["text"];
            if (text.starts_with("threw "))
                EXPECT_EQ(outcomes[index]["sent"], text) << payloads[index];
            else
                expected.push_back(text);
        }
        auto received = page.payloads(from, from_requests);
        ASSERT_EQ(received.size(), expected.size()) << outcomes.dump();
        for (std::size_t index = 0; index < expected.size(); ++index)
            EXPECT_EQ(received[index], expected[index]);
    }
}

// A posted call the bridge cannot read (a lone surrogate in its payload, which the page's
// JSON.stringify writes as an escape no JSON reader accepts) still settles: the page's
// promise rejects with the refusal. A message with another key gets no callback run.
TEST(PayloadEncoding, ACallPostedWithALoneSurrogateRejectsWithTheRefusal)
{
    BridgedEcho page;
    ASSERT_TRUE(page.shown.load(page.client, "shell://localhost/bridge-no-fetch.html"));
    std::size_t from = page.client.messages.size();
    page.shown.view->evaluate_script("call(1, 'plugin:app|name', { s: 'a\\ud800' })");
    auto refused = page.client.wait_for_message("result", from);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->body["ok"], false) << refused->body.dump();
    EXPECT_NE(refused->body["value"].dump().find("surrogate"), std::string::npos) << refused->body.dump();

    from = page.client.messages.size();
    page.shown.view->evaluate_script(R"js(
        const mark = () => { window.forgedAnswered = true; };
        window.ipc.postMessage(JSON.stringify({ cmd: 'plugin:app|name',
            callback: __SHELL_INTERNALS__.transformCallback(mark, true), error: __SHELL_INTERNALS__.transformCallback(mark, true),
            payload: { s: '\ud800' }, __SHELL_INVOKE_KEY__: 'x'.repeat(20) }));
        __SHELL_INTERNALS__.invoke('plugin:app|name', { s: 'b\udc00' }).catch(
            (failure) => report({ type: 'forged', answered: !!window.forgedAnswered, failure }));
    )js");
    auto forged = page.client.wait_for_message("forged", from);
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->body["answered"], false);
    EXPECT_NE(forged->body["failure"].dump().find("surrogate"), std::string::npos) << forged->body.dump();
}

TEST_F(PageScripts, ASecondDeliveryToEitherCallbackOfAnInvokeOnlyWarns)
{
    PageView& page = *s_linux;
    ASSERT_TRUE(page.open());
    std::size_t from = page.requests.size();
    json result = page.run(R"js(
const internals = window.__SHELL_INTERNALS__;
const known = new Set(internals.callbacks.keys());
const pending = internals.invoke('plugin:test|echo', { n: 1 });
const ids = [...internals.callbacks.keys()].filter((id) => !known.has(id));
const value = await pending;
const warnings = [];
const warn = console.warn;
console.warn = (...parts) => warnings.push(parts.join(' '));
try {
  for (const id of ids) {
    internals.runCallback(id, 'again');
  }
} finally {
  console.warn = warn;
}
return { ids, value, warnings };
)js")["value"];
    ASSERT_EQ(page.requests.size(), from + 1);
    json ids = json::array({ std::stoull(page.requests[from].header("Shell-Callback")),
        std::stoull(page.requests[from].header("Shell-Error")) });
    EXPECT_EQ(result["ids"], ids);
    EXPECT_EQ(result["value"], json({ { "n", 1 } }));
    ASSERT_EQ(result["warnings"].size(), 2u) << result.dump();
    for (std::size_t index = 0; index < 2; ++index) {
        std::string warning = result["warnings"][index];
        EXPECT_NE(warning.find(ids[index].dump()), std::string::npos) << warning;
        EXPECT_NE(warning.find("not found"), std::string::npos) << warning;
    }
}

TEST_F(PageScripts, TheInvokeKeyIsInNoGlobalAndNoFunctionSource)
{
    PageView& page = *s_linux;
    ASSERT_TRUE(page.open());
    // The key is assembled in the page so that this script's own text does not hold it.
    std::string key(invoke_key);
    json halves = json::array({ key.substr(0, 10), key.substr(10) });
    json result = page.run("const key = " + halves.dump() + ".join('');" + R"js(
const found = [];
const seen = new Set();
const visit = (value, path, depth) => {
  if (value === null || (typeof value !== 'object' && typeof value !== 'function') || seen.has(value)) {
    return;
  }
  seen.add(value);
  if (typeof value === 'function') {
    let source = '';
    try {
      source = Function.prototype.toString.call(value);
    } catch {
    }
    if (source.includes(key)) {
      found.push(path);
    }
  }
  if (depth === 4) {
    return;
  }
  for (const name of Object.getOwnPropertyNames(value)) {
    let child;
    try {
      child = value[name];
    } catch {
      continue;
    }
    if (typeof child === 'string' && child.includes(key)) {
      found.push(`${path}.${name}`);
    }
    visit(child, `${path}.${name}`, depth + 1);
  }
};
visit(window, 'window', 0);
const internals = window.__SHELL_INTERNALS__;
return {
  found,
  inDocument: document.documentElement.outerHTML.includes(key),
  visited: [internals.postMessage, internals.invoke, internals.ipc, window.ipc.postMessage].every((f) => seen.has(f)),
};
)js");
    EXPECT_EQ(result["value"], json({ { "found", json::array() }, { "inDocument", false }, { "visited", true } }))
        << result.dump();
}

TEST_F(PageScripts, AFailedCustomProtocolRequestSwitchesTheDocumentToThePostedMessage)
{
    PageView& page = *s_linux;
    ASSERT_TRUE(page.open());
    std::size_t requests = page.requests.size();
    std::size_t messages = page.client.messages.size();
    page.run(R"js(
window.warnings = [];
console.warn = (...parts) => window.warnings.push(parts.join(' '));
window.blocked = window.__SHELL_INTERNALS__.invoke('plugin:test|blocked', { n: 1 }, { headers: { 'X-Extra': 'extra' } });
)js");
    auto posted = [&]() -> std::optional<ScriptMessage> {
        std::optional<ScriptMessage> found;
        run_until([&] {
            for (std::size_t index = messages; index < page.client.messages.size() && !found; ++index) {
                if (page.client.messages[index].body.contains("cmd"))
                    found = page.client.messages[index];
            }
            return found.has_value();
        });
        return found;
    };
    auto message = posted();
    ASSERT_TRUE(message);
    // The native side saw the blocked request; its answer never reached the page.
    ASSERT_EQ(page.requests.size(), requests + 1);
    EXPECT_EQ(page.requests[requests].command, "plugin:test|blocked");
    std::uint32_t callback = message->body["callback"];
    std::uint32_t error = message->body["error"];
    EXPECT_EQ(message->text,
        R"({"cmd":"plugin:test|blocked","callback":)" + std::to_string(callback) + R"(,"error":)" + std::to_string(error)
            + R"(,"options":{"headers":{"X-Extra":"extra"},"customProtocolIpcBlocked":true},"payload":{"n":1},)"
            + R"("__SHELL_INVOKE_KEY__":)" + json(invoke_key).dump() + "}");

    // Answered the way the native side answers posted messages.
    page.view->evaluate_script("window.__SHELL_INTERNALS__.runCallback(" + std::to_string(callback) + ", 'answered')");
    messages = page.client.messages.size();
    json result = page.run(R"js(
const answered = await window.blocked;
window.__SHELL_INTERNALS__.invoke('plugin:test|echo', { n: 2 });
return { answered, warnings: window.warnings };
)js")["value"];
    EXPECT_EQ(result["answered"], "answered");
    ASSERT_EQ(result["warnings"].size(), 1u) << result.dump();
    EXPECT_NE(result["warnings"][0].get<std::string>().find("TypeError"), std::string::npos) << result.dump();

    auto second = posted();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->body["cmd"], "plugin:test|echo");
    EXPECT_EQ(second->body["options"], json({ { "customProtocolIpcBlocked", true } }));
    EXPECT_EQ(page.requests.size(), requests + 1);

    // A new document starts on the custom protocol again.
    ASSERT_TRUE(page.open());
    EXPECT_EQ(page.run("return window.__SHELL_INTERNALS__.invoke('plugin:test|echo', 3);")["value"], 3);
    EXPECT_EQ(page.requests.size(), requests + 2);
}

TEST_F(PageScripts, ConvertFileSrcEncodesThePathUnderLocalhost)
{
    json cases = json::array({
        json::array({ "/home/me/my file.txt", nullptr, "asset://localhost/%2Fhome%2Fme%2Fmy%20file.txt" }),
        json::array({ "/a b/c", "ipc", "ipc://localhost/%2Fa%20b%2Fc" }),
        json::array({ "plugin:window|title", "ipc", "ipc://localhost/plugin%3Awindow%7Ctitle" }),
        json::array({ "\u00fc/x?y#z", "media", "media://localhost/%C3%BC%2Fx%3Fy%23z" }),
    });
    for (PageView* page : { s_linux.get(), s_macos.get() }) {
        ASSERT_TRUE(page->open());
        json result = page->run("return " + cases.dump() + R"js(.map(([path, protocol, expected]) => {
  const converted = protocol === null
    ? window.__SHELL_INTERNALS__.convertFileSrc(path)
    : window.__SHELL_INTERNALS__.convertFileSrc(path, protocol);
  return converted === expected ? 'ok' : converted;
});)js");
        EXPECT_EQ(result["value"], json::array({ "ok", "ok", "ok", "ok" })) << result.dump();
    }
}

// Mouse presses on drag regions, as the engine would dispatch them, and the window
// commands they lead to on each system.
TEST_F(PageScripts, DragRegionsAnswerPressesWithWindowCommands)
{
    struct Press {
        char const* type;
        int detail;
        int x { 10 };
        int button { 0 };
    };
    struct Case {
        char const* name;
        char const* html;
        std::vector<Press> presses;
        std::vector<std::string> linux_commands;
        std::vector<std::string> macos_commands;
    };
    std::string const drag = "plugin:window|start_dragging";
    std::string const maximize = "plugin:window|internal_toggle_maximize";
    std::vector<Press> const click { { "mousedown", 1 }, { "mouseup", 1 } };
    std::vector<Press> const double_click { { "mousedown", 1 }, { "mouseup", 1 }, { "mousedown", 2 }, { "mouseup", 2 } };
    std::vector<Press> const moved_double_click {
        { "mousedown", 1 }, { "mouseup", 1 }, { "mousedown", 2 }, { "mouseup", 2, 11 }
    };
    Case const cases[] {
        { "deep region, press on a child", R"(<div data-shell-drag-region="deep"><span id="t">x</span></div>)", click,
            { drag }, { drag } },
        { "button inside a deep region", R"(<div data-shell-drag-region="deep"><button id="t">b</button></div>)", click,
            {}, {} },
        { "button that carries the attribute",
            R"(<div data-shell-drag-region="deep"><button id="t" data-shell-drag-region>b</button></div>)", click, { drag },
            { drag } },
        { "role button inside a deep region", R"(<div data-shell-drag-region="deep"><i id="t" role="button">b</i></div>)",
            click, {}, {} },
        { "tabindex -1 does not make a control",
            R"(<div data-shell-drag-region="deep"><i id="t" tabindex="-1">b</i></div>)", click, { drag }, { drag } },
        { "empty value, press on the region itself", R"(<div id="t" data-shell-drag-region><span>x</span></div>)", click,
            { drag }, { drag } },
        { "empty value, press on a child", R"(<div data-shell-drag-region><span id="t">x</span></div>)", click, {}, {} },
        { "true, press on the region itself", R"(<div id="t" data-shell-drag-region="true"></div>)", click, { drag },
            { drag } },
        { "false inside a deep region",
            R"(<div data-shell-drag-region="deep"><i id="t" data-shell-drag-region="false">x</i></div>)", click, {}, {} },
        { "another value is passed over",
            R"(<div data-shell-drag-region="deep"><i id="t" data-shell-drag-region="maybe">x</i></div>)", click, { drag },
            { drag } },
        { "no region", R"(<div><span id="t">x</span></div>)", click, {}, {} },
        { "secondary button", R"(<div id="t" data-shell-drag-region="deep"></div>)",
            { { "mousedown", 1, 10, 2 }, { "mouseup", 1, 10, 2 } }, {}, {} },
        { "double click", R"(<div id="t" data-shell-drag-region="deep"></div>)", double_click, { drag, maximize },
            { drag, maximize } },
        { "double click, moved a pixel before the release", R"(<div id="t" data-shell-drag-region="deep"></div>)",
            moved_double_click, { drag, maximize }, { drag } },
        { "triple click", R"(<div id="t" data-shell-drag-region="deep"></div>)", { { "mousedown", 3 } }, {}, {} },
    };
    for (auto const& [page, macos] : { std::pair { s_linux.get(), false }, std::pair { s_macos.get(), true } }) {
        ASSERT_TRUE(page->open());
        for (auto const& c : cases) {
            json presses = json::array();
            for (auto const& press : c.presses)
                presses.push_back({ press.type, press.detail, press.x, press.button });
            std::size_t from = page->requests.size();
            json result = page->run("document.body.innerHTML = " + json(c.html).dump() + ";\nconst presses = "
                + presses.dump() + R"js(;
const target = document.getElementById('t');
for (const [type, detail, x, button] of presses) {
  target.dispatchEvent(new MouseEvent(type, {
    bubbles: true, cancelable: true, composed: true, button, detail, clientX: x, clientY: 10 }));
}
// Sent after any command the presses caused, and answered after it.
await window.__SHELL_INTERNALS__.invoke('plugin:test|echo', 'sync');
)js");
            ASSERT_FALSE(result.contains("error")) << c.name << ": " << result.dump();
            auto const& expected = macos ? c.macos_commands : c.linux_commands;
            run_until([&] { return page->commands_since(from).size() >= expected.size(); }, 5s);
            EXPECT_EQ(page->commands_since(from), expected) << (macos ? "macos: " : "linux: ") << c.name;
        }
    }
}

TEST_F(PageScripts, ZoomKeysStepWithinTheirBoundsOnlyWhereEnabled)
{
    std::string const presses = R"js(
const key = (key, modifiers) => document.body.dispatchEvent(
  new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...modifiers }));
const wheel = (deltaY, ctrlKey) => document.body.dispatchEvent(
  new WheelEvent('mousewheel', { deltaY, ctrlKey, bubbles: true, cancelable: true }));
for (let count = 0; count < 5; ++count) {
  key('-', { ctrlKey: true });
}
key('-', { metaKey: true });
key('-', {});
key('=', { ctrlKey: true });
key('+', { ctrlKey: true });
key('x', { ctrlKey: true });
key('0', { ctrlKey: true });
const wheels = [wheel(-1, true), wheel(1, true), wheel(-1, false)];
await window.__SHELL_INTERNALS__.invoke('plugin:test|echo', 'sync');
return wheels;
)js";
    PageView& page = *s_linux;
    ASSERT_TRUE(page.open());
    std::size_t from = page.requests.size();
    json result = page.run(presses);
    // dispatchEvent answers false for an event whose default action was cancelled.
    EXPECT_EQ(result["value"], json::array({ false, false, true })) << result.dump();
    std::vector<double> const expected { 0.8, 0.6, 0.4, 0.2, 0.2, 0.4, 0.6, 1, 1.2, 1 };
    run_until([&] { return page.commands_since(from).size() >= expected.size(); }, 5s);
    std::vector<double> levels;
    for (std::size_t index = from; index < page.requests.size(); ++index) {
        if (page.requests[index].command == "plugin:webview|set_webview_zoom")
            levels.push_back(json::parse(page.requests[index].body)["value"]);
    }
    ASSERT_EQ(levels.size(), expected.size());
    for (std::size_t index = 0; index < levels.size(); ++index)
        EXPECT_NEAR(levels[index], expected[index], 1e-9) << index;

    // Without zoom keys, neither Command nor Control zooms.
    ASSERT_TRUE(s_macos->open());
    from = s_macos->requests.size();
    result = s_macos->run(presses);
    EXPECT_EQ(result["value"], json::array({ true, true, true })) << result.dump();
    EXPECT_EQ(s_macos->commands_since(from), std::vector<std::string> {});
}

TEST_F(PageScripts, PrintInvokesTheWebViewCommand)
{
    PageView& page = *s_linux;
    ASSERT_TRUE(page.open());
    std::size_t from = page.requests.size();
    EXPECT_EQ(page.run("return await window.print();")["value"], "printed");
    ASSERT_EQ(page.requests.size(), from + 1);
    EXPECT_EQ(page.requests[from].command, "plugin:webview|print");
    EXPECT_EQ(page.requests[from].body, "{}");
}

// The script the core runs for a back or forward button: a mouse event to the element
// under the pointer, then the history move unless the page cancelled the release.
TEST_F(PageScripts, NavigationButtonsArePlayedAsMouseEventsBeforeTheHistoryMoves)
{
    struct Case {
        char const* name;
        NavigationButtonEvent event;
        bool page_cancels;
        json history;
    };
    NavigationButtonEvent back_press {
        .press = true,
        .button = 3,
        .x = 30.7,
        .y = 20.2,
        .screen_x = 1030.7,
        .screen_y = 120.2,
        .buttons_mask = 8,
        .click_count = 1,
        .ctrl = true,
        .alt = true,
    };
    NavigationButtonEvent back_release = back_press;
    back_release.press = false;
    back_release.buttons_mask = 0;
    NavigationButtonEvent forward_release = back_release;
    forward_release.button = 4;
    NavigationButtonEvent outside = back_release;
    outside.x = -3.5;
    outside.y = -1;
    outside.screen_x = 996.5;
    outside.screen_y = 99;
    Case const cases[] {
        { "press", back_press, false, json::array() },
        { "back release", back_release, false, json::array({ "back" }) },
        { "forward release", forward_release, false, json::array({ "forward" }) },
        { "cancelled release", back_release, true, json::array() },
        { "release left of the view", outside, false, json::array({ "back" }) },
    };
    PageView& page = *s_linux;
    for (auto const& c : cases) {
        ASSERT_TRUE(page.open());
        page.run(std::string("const cancels = ") + (c.page_cancels ? "true" : "false") + R"js(;
window.history.back = () => window.moves.push('back');
window.history.forward = () => window.moves.push('forward');
window.moves = [];
window.seen = [];
document.body.innerHTML = '<div id="t" style="position: fixed; left: 0; top: 0; width: 200px; height: 200px"></div>';
document.getElementById('t').addEventListener(cancels ? 'mouseup' : 'mousedown', (event) => {
  if (cancels) {
    event.preventDefault();
  }
});
for (const type of ['mousedown', 'mouseup']) {
  document.addEventListener(type, (event) => window.seen.push({
    type: event.type, target: event.target.id, button: event.button, buttons: event.buttons, detail: event.detail,
    x: event.x, clientX: event.clientX, pageX: event.pageX, y: event.y, clientY: event.clientY, pageY: event.pageY,
    screenX: event.screenX, screenY: event.screenY, view: event.view === window, bubbles: event.bubbles,
    cancelable: event.cancelable, composed: event.composed, ctrlKey: event.ctrlKey, metaKey: event.metaKey,
    shiftKey: event.shiftKey, altKey: event.altKey, trusted: event.isTrusted }));
}
)js");
        page.view->evaluate_script(navigation_button_script(c.event));
        json result = page.run("return { moves: window.moves, seen: window.seen };")["value"];
        double x = std::max(0.0, std::floor(c.event.x));
        double y = std::max(0.0, std::floor(c.event.y));
        json event {
            { "type", c.event.press ? "mousedown" : "mouseup" },
            { "target", "t" },
            { "button", c.event.button },
            { "buttons", c.event.buttons_mask },
            { "detail", 1 },
            { "x", x },
            { "clientX", x },
            { "pageX", x },
            { "y", y },
            { "clientY", y },
            { "pageY", y },
            { "screenX", 1000 + x },
            { "screenY", 100 + y },
            { "view", true },
            { "bubbles", true },
            { "cancelable", true },
            { "composed", true },
            { "ctrlKey", true },
            { "metaKey", false },
            { "shiftKey", false },
            { "altKey", true },
            { "trusted", false },
        };
        EXPECT_EQ(result, json({ { "moves", c.history }, { "seen", json::array({ event }) } })) << c.name;
    }
}

// The mouse's back button, pressed on the X server over the web view, reaches the client;
// played to the page, its release goes back once.
TEST_F(PageScripts, TheBackButtonOfTheMouseGoesToTheClient)
{
    PageView& page = *s_linux;
    ASSERT_TRUE(page.open("/a.html"));
    ASSERT_TRUE(page.open("/b.html"));
    auto& window = dynamic_cast<gtk::GtkNativeWindow&>(*page.window);
    GtkWidget* engine_view = GTK_WIDGET(dynamic_cast<gtk::WkgWebView&>(*page.view).native());
    gtk_window_present(window.native());
    gint origin_x = 0;
    gint origin_y = 0;
    ASSERT_TRUE(run_until([&] {
        gdk_window_get_origin(gtk_widget_get_window(engine_view), &origin_x, &origin_y);
        return origin_x >= 1000;
    }));
    page.client.navigation_buttons.clear();
    run_command("xdotool mousemove " + std::to_string(origin_x + 50) + " " + std::to_string(origin_y + 40) + " click 8");
    ASSERT_TRUE(run_until([&] { return page.client.navigation_buttons.size() == 2; }));

    auto const& press = page.client.navigation_buttons[0];
    auto const& release = page.client.navigation_buttons[1];
    EXPECT_TRUE(press.press);
    EXPECT_FALSE(release.press);
    for (auto const& event : { press, release }) {
        EXPECT_EQ(event.button, 3);
        EXPECT_EQ(event.x, 50);
        EXPECT_EQ(event.y, 40);
        EXPECT_EQ(event.screen_x, origin_x + 50);
        EXPECT_EQ(event.screen_y, origin_y + 40);
        EXPECT_EQ(event.click_count, 1);
    }
    EXPECT_EQ(press.buttons_mask, 8);
    EXPECT_EQ(release.buttons_mask, 0);

    for (auto const& event : page.client.navigation_buttons)
        page.view->evaluate_script(navigation_button_script(event));
    // The page may come back from the engine's page cache, as no new document.
    EXPECT_TRUE(run_until([&] { return page.view->url() == "shell://localhost/a.html"; }));
}

}
}
