/*
 * Drives the bridge through a headless web view, posting one message per case and keeping the
 * scripts each post makes the view evaluate. Every refused message yields one console.error
 * script. A runCallback script on the error id follows, with the same refusal text, only when the
 * message carries the page's key as a JSON string and an error id that fits in 32 bits. Each case
 * without an answer breaks just one of those route members, or is not a JSON object at all.
 */
#include "bridge_harness.h"

#include <gtest/gtest.h>

#include <optional>

// A posted message the bridge refuses is told to the page's console, and settles the
// page's call through its error callback when the message names one and carries the key.
namespace orvelant {
namespace {

using headless::HeadlessWebView;
using namespace bridge_testing;

TEST(FallbackRefusal, TheErrorCallbackHearsTheRefusalOnlyFromASenderWithTheKey)
{
    // The transport's own message around `payload` (JSON text), with `error` and `key` as
    // JSON texts; an empty text leaves the member out.
    auto message = [](std::string const& payload, std::string const& error, std::string const& invoke_key) {
        // The success callback is 21 in every case built here, so a runCallback on 22 shows the
        // refusal went to the error callback and not to the success one.
        std::string text = R"({"cmd":"plugin:app|version","callback":21)";
        if (!error.empty())
            text += R"(,"error":)" + error;
        // The payload goes in as raw text, so escapes such as a lone surrogate reach the bridge's
        // parser unchanged.
        text += R"(,"options":{"customProtocolIpcBlocked":true},"payload":)" + payload;
        if (!invoke_key.empty())
            text += R"(,"__SHELL_INVOKE_KEY__":)" + invoke_key;
        return text + "}";
    };
    // Dumping `key` as JSON yields the quoted string text the message needs, so the matching cases
    // carry the key as a JSON string.
    std::string const right_key = nlohmann::json(key).dump();
    struct Case {
        std::string name;
        std::string text;
        // What the refusal says, when the error callback hears it.
        std::optional<std::string> answered_with;
    };
    // The first four are refusals for different reasons that still carry a valid route; the header
    // case is written by hand because `message` cannot set headers. The later cases keep the
    // refused surrogate payload and break one member each: key value, key presence, key type,
    // error presence, error type, error beyond 4294967295, then the text itself.
    std::vector<Case> const cases {
        { "a lone surrogate in the payload", message(R"({"s":"\ud800"})", "22", right_key), "surrogate" },
        { "a lone low surrogate", message(R"(["\udc00x"])", "22", right_key), "surrogate" },
        { "a payload too deep", message(std::string(600, '[') + std::string(600, ']'), "22", right_key), "nested deeper" },
        { "a header the request cannot carry", R"({"cmd":"c","callback":1,"error":22,"options":{"headers":{"a b":"v"}},"__SHELL_INVOKE_KEY__":)" + right_key + "}",
            "invalid header" },
        { "another key", message(R"({"s":"\ud800"})", "22", nlohmann::json(std::string(20, 'x')).dump()), std::nullopt },
        { "no key", message(R"({"s":"\ud800"})", "22", ""), std::nullopt },
        { "a key that is not a string", message(R"({"s":"\ud800"})", "22", "7"), std::nullopt },
        { "no error callback", message(R"({"s":"\ud800"})", "", right_key), std::nullopt },
        { "an error callback that is no id", message(R"({"s":"\ud800"})", "\"22\"", right_key), std::nullopt },
        { "an error callback out of range", message(R"({"s":"\ud800"})", "4294967296", right_key), std::nullopt },
        { "not JSON", "{not json", std::nullopt },
        { "not an object", "[22]", std::nullopt },
    };
    BridgeHarness harness;
    std::vector<std::vector<std::string>> scripts;
    harness.run([&](HeadlessWebView& web_view) {
        web_view.load_url("shell://localhost/index.html");
        web_view.client().on_page_load(PageLoadEvent::Started, "shell://localhost/index.html");
        for (auto const& each : cases) {
            // evaluated() accumulates across posts, so the count taken before each post slices out
            // exactly the scripts that post caused.
            auto before = web_view.evaluated().size();
            web_view.post_script_message(each.text);
            scripts.emplace_back(web_view.evaluated().begin() + before, web_view.evaluated().end());
        }
    });
    ASSERT_EQ(scripts.size(), cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        auto const& [name, text, answered_with] = cases[index];
        auto const& evaluated = scripts[index];
        // Any extra script fails the case: one console script, plus exactly one callback script
        // only when the case expects an answer.
        ASSERT_EQ(evaluated.size(), answered_with ? 2u : 1u) << name;
        ASSERT_TRUE(evaluated[0].starts_with("console.error(\"")) << name << ": " << evaluated[0];
        if (!answered_with)
            continue;
        // The same text as the console's.
        std::string refusal = evaluated[0].substr(std::string_view("console.error(").size());
        refusal.pop_back();
        EXPECT_EQ(evaluated[1], "window.__SHELL_INTERNALS__.runCallback(22, " + refusal + ")") << name;
        // Only a key phrase is checked, so both lone-surrogate cases match "surrogate".
        EXPECT_NE(refusal.find(*answered_with), std::string::npos) << name << ": " << refusal;
    }
}

}
}
