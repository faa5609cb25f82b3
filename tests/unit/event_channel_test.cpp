#include "bridge_harness.h"

#include "bridge/event_channel.h"
#include "bridge/event_name.h"
#include "bridge/event_scripts.h"
#include "bridge/listener_target.h"
#include "bridge/page_listener_registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

namespace orvelant {
namespace {

using headless::HeadlessWebView;
using namespace bridge_testing;

TEST(EventName, LettersDigitsAndFourMarksOnly)
{
    struct Case {
        std::string name;
        bool valid;
    };
    Case const cases[] {
        { "", true },
        { "shell://resize", true },
        { "a-b/c:d_e", true },
        { "Ordre7", true },
        { "ünïcödé", true },
        { "日本語", true },
        { "\u0663\u216B", true },
        { "a b", false },
        { "a.b", false },
        { "a'b", false },
        { "tab\there", false },
        { "new\nline", false },
        { "emoji\U0001F600", false },
        { "a+b", false },
        { "\xff", false },
    };
    for (auto const& each : cases) {
        auto result = validate_event_name(each.name);
        EXPECT_EQ(result.has_value(), each.valid) << each.name;
        if (!result) {
            EXPECT_EQ(result.error(), "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.");
        }
    }
}

TEST(ListenerTarget, ReadsEveryKindAndRefusesMalformedTargets)
{
    using nlohmann::json;
    struct Case {
        json value;
        std::optional<ListenerTarget> target;
        std::string error;
    };
    Case const cases[] {
        { { { "kind", "Any" } }, ListenerTarget { TargetKind::Any, "" }, "" },
        { { { "kind", "App" }, { "label", "ignored" } }, ListenerTarget { TargetKind::App, "" }, "" },
        { { { "kind", "AnyLabel" }, { "label", "main" } }, ListenerTarget { TargetKind::AnyLabel, "main" }, "" },
        { { { "kind", "Window" }, { "label", "main" } }, ListenerTarget { TargetKind::Window, "main" }, "" },
        { { { "kind", "Webview" }, { "label", "" } }, ListenerTarget { TargetKind::Webview, "" }, "" },
        { { { "kind", "WebviewWindow" }, { "label", "a/b" } }, ListenerTarget { TargetKind::WebviewWindow, "a/b" }, "" },
        { { { "kind", "Window" } }, std::nullopt, "missing field `label`" },
        { { { "label", "main" } }, std::nullopt, "missing field `kind`" },
        { { { "kind", "window" }, { "label", "main" } }, std::nullopt,
            "unknown variant `window`, expected one of `Any`, `AnyLabel`, `App`, `Window`, `Webview`, `WebviewWindow`" },
        { { { "kind", "Window" }, { "label", 7 } }, std::nullopt, "invalid type: integer `7`, expected a string" },
        { "Any", std::nullopt, "invalid type: string \"Any\", expected internally tagged enum ListenerTarget" },
    };
    for (auto const& each : cases) {
        auto read = read_listener_target(each.value);
        if (each.target) {
            ASSERT_TRUE(read) << each.value << ": " << read.error();
            EXPECT_EQ(*read, *each.target) << each.value;
            // Written back, it reads the same.
            EXPECT_EQ(read_listener_target(listener_target_json(*read)), *read);
        } else {
            ASSERT_FALSE(read) << each.value;
            EXPECT_EQ(read.error(), each.error) << each.value;
        }
    }
}

// Every emission target against every listener target: which listeners one emission
// reaches, through the registry as an emission takes them.
TEST(EventSelection, EveryEmissionAndListenerPair)
{
    using enum TargetKind;
    // One listener of each kind for "main", one of each labelled kind for "other".
    std::vector<ListenerTarget> const listeners {
        { Any, "" }, { App, "" }, { AnyLabel, "main" }, { Window, "main" }, { Webview, "main" }, { WebviewWindow, "main" },
        { AnyLabel, "other" }, { Window, "other" }, { Webview, "other" }, { WebviewWindow, "other" },
    };
    struct Case {
        ListenerTarget emission;
        std::set<ListenerId> reached;
    };
    // Ids are the listeners' positions above; 0 (Any) hears everything.
    std::vector<Case> const cases {
        { { Any, "" }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        { { App, "" }, { 0, 1 } },
        { { AnyLabel, "main" }, { 0, 2, 3, 4, 5 } },
        { { Window, "main" }, { 0, 2, 3 } },
        { { Webview, "main" }, { 0, 2, 4 } },
        { { WebviewWindow, "main" }, { 0, 2, 5 } },
        { { Window, "other" }, { 0, 6, 7 } },
        { { Webview, "nobody" }, { 0 } },
        // Byte by byte: no folding of case.
        { { AnyLabel, "Main" }, { 0 } },
    };
    PageListenerRegistry registry;
    for (ListenerId id = 0; id < listeners.size(); ++id)
        registry.add("main", 1, "e", { listeners[id], id });
    for (auto const& each : cases) {
        std::set<ListenerId> reached;
        TargetSelection selection = each.emission.kind == Any ? TargetSelection {} : selection_for(each.emission);
        auto done = registry.emit("e", selection, [&](std::string const&, WebViewId, std::vector<ListenerId> const& ids) {
            reached.insert(ids.begin(), ids.end());
            return std::expected<void, std::string> {};
        });
        EXPECT_TRUE(done);
        EXPECT_EQ(reached, each.reached) << static_cast<int>(each.emission.kind) << " " << each.emission.label;
    }
    // The close query counts listeners of the window, not those of kind Any.
    EXPECT_TRUE(registry.has_listener("e", window_listeners("main")));
    PageListenerRegistry only_any;
    only_any.add("main", 1, "e", { { Any, "" }, 0 });
    EXPECT_FALSE(only_any.has_listener("e", window_listeners("main")));
    EXPECT_FALSE(registry.has_listener("other-event", {}));
}

TEST(PageListenerRegistry, WebViewsWithoutListenersForTheNameGetNothing)
{
    PageListenerRegistry registry;
    registry.add("a", 1, "x", { { TargetKind::Any, "" }, 1 });
    registry.add("b", 2, "y", { { TargetKind::Window, "zzz" }, 2 });
    std::vector<std::pair<WebViewId, std::vector<ListenerId>>> calls;
    auto record = [&](std::string const&, WebViewId id, std::vector<ListenerId> const& ids) {
        calls.emplace_back(id, ids);
        return std::expected<void, std::string> {};
    };
    ASSERT_TRUE(registry.emit("x", {}, record));
    ASSERT_TRUE(registry.emit("y", selection_for({ TargetKind::Window, "main" }), record));
    ASSERT_TRUE(registry.emit("nobody-listens", {}, record));
    // b holds a listener for y that this emission does not select: it still gets its call.
    using Calls = std::vector<std::pair<WebViewId, std::vector<ListenerId>>>;
    EXPECT_EQ(calls, (Calls { { 1, { 1 } }, { 2, {} } }));

    registry.remove("y", 2);
    registry.remove("y", 2);
    calls.clear();
    ASSERT_TRUE(registry.emit("y", {}, record));
    EXPECT_TRUE(calls.empty());

    // A failure to hand over ends the emission and is its result.
    registry.add("c", 3, "x", { { TargetKind::Any, "" }, 3 });
    int handed = 0;
    auto failed = registry.emit("x", {}, [&](std::string const&, WebViewId, std::vector<ListenerId> const&) -> std::expected<void, std::string> {
        ++handed;
        return std::unexpected(std::string("gone"));
    });
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "gone");
    EXPECT_EQ(handed, 1);

    registry.remove_web_view("a");
    registry.remove_web_view("c");
    EXPECT_EQ(registry.size(), 0u);
}

// Steps on the loop, each once its condition holds: the event commands answer from the
// task runtime's threads.
class EventHarness : public BridgeHarness {
public:
    struct Step {
        std::function<bool()> ready;
        std::function<void(HeadlessWebView&)> act;
    };

    void run_steps(std::vector<Step> steps)
    {
        m_steps = std::move(steps);
        platform.loop().add_user_action([this] { pump(); });
        platform.loop().run();
        EXPECT_FALSE(host.failure()) << *host.failure();
        EXPECT_EQ(m_next, m_steps.size()) << "a step's condition never held";
    }

    std::shared_ptr<headless::SchemeExchange> call(HeadlessWebView& web_view, std::string const& cmd, nlohmann::json body)
    {
        return send(web_view, invoke(cmd, "shell://localhost", body.dump()));
    }

private:
    void pump()
    {
        if (m_next == m_steps.size() || ++m_polls > 150000) {
            platform.loop().quit();
            return;
        }
        auto& step = m_steps[m_next];
        if (step.ready && !step.ready()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        } else {
            ++m_next;
            step.act(*platform.web_view_by_label("main"));
        }
        platform.loop().add_user_action([this] { pump(); });
    }

    std::vector<Step> m_steps;
    std::size_t m_next { 0 };
    int m_polls { 0 };
};

// Whether the exchange the variable will hold has its answer; the variable is filled by
// an earlier step.
auto answered(std::shared_ptr<headless::SchemeExchange> const& variable)
{
    return [&variable] { return variable && variable->response.has_value(); };
}

void open_local_page(HeadlessWebView& web_view)
{
    web_view.load_url("shell://localhost/index.html");
    web_view.client().on_page_load(PageLoadEvent::Started, "shell://localhost/index.html");
}

TEST(EventCommands, TwoListenersGetConsecutiveIdsAndOneEmitReachesBoth)
{
    EventHarness harness;
    std::shared_ptr<headless::SchemeExchange> first, second, emit, emit_bare, emit_unheard, unlisten, unlisten_again, emit_after;
    std::size_t before_emit = 0, before_unheard = 0, before_after = 0;
    HeadlessWebView* view = nullptr;
    nlohmann::json const window_main { { "kind", "Window" }, { "label", "main" } };
    harness.run_steps({
        { {}, [&](HeadlessWebView& web_view) {
             view = &web_view;
             open_local_page(web_view);
             first = harness.call(web_view, "plugin:event|listen", { { "event", "order-saved" }, { "target", { { "kind", "Any" } } }, { "handler", 41 } });
         } },
        { answered(first), [&](HeadlessWebView& web_view) {
             second = harness.call(web_view, "plugin:event|listen", { { "event", "order-saved" }, { "target", window_main }, { "handler", 42 } });
         } },
        { answered(second), [&](HeadlessWebView& web_view) {
             before_emit = web_view.evaluated().size();
             emit = harness.call(web_view, "plugin:event|emit", { { "event", "order-saved" }, { "payload", { { "id", 7 } } } });
         } },
        { answered(emit), [&](HeadlessWebView& web_view) {
             emit_bare = harness.call(web_view, "plugin:event|emit_to", { { "target", window_main }, { "event", "order-saved" } });
         } },
        { answered(emit_bare), [&](HeadlessWebView& web_view) {
             before_unheard = web_view.evaluated().size();
             emit_unheard = harness.call(web_view, "plugin:event|emit", { { "event", "nobody-listens" }, { "payload", 1 } });
         } },
        { answered(emit_unheard), [&](HeadlessWebView& web_view) {
             unlisten = harness.call(web_view, "plugin:event|unlisten", { { "event", "order-saved" }, { "eventId", result_json(*first) } });
         } },
        { answered(unlisten), [&](HeadlessWebView& web_view) {
             unlisten_again = harness.call(web_view, "plugin:event|unlisten", { { "event", "order-saved" }, { "eventId", result_json(*first) } });
         } },
        { answered(unlisten_again), [&](HeadlessWebView& web_view) {
             before_after = web_view.evaluated().size();
             emit_after = harness.call(web_view, "plugin:event|emit_to", { { "target", { { "kind", "Webview" }, { "label", "main" } } }, { "event", "order-saved" } });
         } },
        { answered(emit_after), [](HeadlessWebView&) { } },
    });
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(emit_after && emit_after->response);
    auto first_id = result_json(*first).get<ListenerId>();
    auto second_id = result_json(*second).get<ListenerId>();
    EXPECT_EQ(second_id, first_id + 1);

    auto const& evaluated = view->evaluated();
    // Each registration reached the page before its answer.
    ASSERT_GE(before_emit, 2u);
    EXPECT_EQ(evaluated[before_emit - 2], listener_registration_script("order-saved", first_id, { TargetKind::Any, "" }, 41));
    EXPECT_EQ(evaluated[before_emit - 1], listener_registration_script("order-saved", second_id, { TargetKind::Window, "main" }, 42));

    EXPECT_EQ(result_json(*emit), nullptr);
    std::vector<ListenerId> both { first_id, second_id };
    ASSERT_EQ(before_unheard, before_emit + 2) << "one script per emission";
    EXPECT_EQ(evaluated[before_emit], event_emission_script("order-saved", R"({"id":7})", both));
    EXPECT_EQ(evaluated[before_emit + 1], event_emission_script("order-saved", "null", both));
    // Nobody listens: not one script.
    EXPECT_EQ(result_json(*emit_unheard), nullptr);
    EXPECT_EQ(result_json(*unlisten), nullptr);
    EXPECT_EQ(result_json(*unlisten_again), nullptr);
    // The window listener is left, and a Webview emission does not select it.
    ASSERT_EQ(evaluated.size(), before_after + 1);
    EXPECT_EQ(evaluated[before_after], event_emission_script("order-saved", "null", {}));
    EXPECT_EQ(harness.bridge->events().registry().size(), 1u);
}

TEST(EventCommands, BadArgumentsAnswerWithTheArgumentError)
{
    struct Case {
        std::string command;
        nlohmann::json body;
        std::string error;
    };
    nlohmann::json const any { { "kind", "Any" } };
    std::string const name_rule = "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";
    std::vector<Case> const cases {
        { "listen", { { "event", "a b" }, { "target", any }, { "handler", 1 } }, "invalid args `event` for command `listen`: " + name_rule },
        { "unlisten", { { "event", "a.b" }, { "eventId", 1 } }, "invalid args `event` for command `unlisten`: " + name_rule },
        { "emit", { { "event", "x!" } }, "invalid args `event` for command `emit`: " + name_rule },
        { "emit_to", { { "target", any }, { "event", "é è" } }, "invalid args `event` for command `emit_to`: " + name_rule },
        { "listen", { { "event", "ok" }, { "target", { { "kind", "Window" } } }, { "handler", 1 } }, "invalid args `target` for command `listen`: missing field `label`" },
        { "emit_to", { { "target", { { "kind", "Tray" } } }, { "event", "ok" } },
            "invalid args `target` for command `emit_to`: unknown variant `Tray`, expected one of `Any`, `AnyLabel`, `App`, `Window`, `Webview`, `WebviewWindow`" },
        { "listen", { { "event", "ok" }, { "target", any } }, "command listen missing required key handler" },
        { "listen", { { "event", "ok" }, { "target", any }, { "handler", -1 } }, "invalid args `handler` for command `listen`: invalid value: integer `-1`, expected an integer from 0 to 4294967295" },
        { "unlisten", { { "event", "ok" } }, "command unlisten missing required key eventId" },
        { "emit", { { "payload", 1 } }, "command emit missing required key event" },
    };
    EventHarness harness;
    std::vector<std::shared_ptr<headless::SchemeExchange>> exchanges;
    harness.run_steps({
        { {}, [&](HeadlessWebView& web_view) {
             open_local_page(web_view);
             for (auto const& each : cases)
                 exchanges.push_back(harness.call(web_view, "plugin:event|" + each.command, each.body));
         } },
        { [&] { return std::ranges::all_of(exchanges, [](auto const& exchange) { return exchange->response.has_value(); }); }, [](HeadlessWebView&) { } },
    });
    ASSERT_EQ(exchanges.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(error_text(*exchanges[i]), cases[i].error) << cases[i].command << " " << cases[i].body;
    EXPECT_EQ(harness.bridge->events().registry().size(), 0u);
}

}
}
