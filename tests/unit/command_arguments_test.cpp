#include "bridge_harness.h"

#include "bridge/command_arguments.h"
#include "bridge/resource_table.h"
#include "config/json_value_reading.h"

#include <gtest/gtest.h>

namespace orvelant {
namespace {

using namespace bridge_testing;
using headless::HeadlessWebView;

CommandCall call_with(std::variant<JsonBody, RawBytes> body)
{
    CommandCall call;
    call.command = "size";
    call.request.body = std::move(body);
    return call;
}

TEST(CommandArguments, FirstFailureNamesTheArgumentAndTheCommand)
{
    using command_arguments::optional;
    using command_arguments::required;
    struct Case {
        std::variant<JsonBody, RawBytes> body;
        std::string error;
    };
    Case const cases[] = {
        { RawBytes { "x" }, "command size expected a value for key rid but the IPC call used a bytes payload" },
        { nlohmann::json::object(), "command size missing required key rid" },
        { nlohmann::json { { "rid", nullptr } }, "command size missing required key rid" },
        { nlohmann::json { { "rid", "7" } }, "invalid args `rid` for command `size`: invalid type: string \"7\", expected an integer from 0 to 4294967295" },
        { nlohmann::json { { "rid", -1 } }, "invalid args `rid` for command `size`: invalid value: integer `-1`, expected an integer from 0 to 4294967295" },
        { nlohmann::json { { "rid", 4294967296 } }, "invalid args `rid` for command `size`: invalid value: integer `4294967296`, expected an integer from 0 to 4294967295" },
        { nlohmann::json { { "rid", 1.5 } }, "invalid args `rid` for command `size`: invalid type: floating point `1.5`, expected an integer from 0 to 4294967295" },
        { nlohmann::json::array(), "invalid args `rid` for command `size`: invalid type: array, expected a map" },
    };
    for (auto const& [body, error] : cases) {
        auto call = call_with(body);
        auto rid = required(call, "rid", json_reading::read_u32);
        ASSERT_FALSE(rid) << error;
        EXPECT_EQ(rid.error(), error);
    }
    auto call = call_with(nlohmann::json { { "rid", 7 }, { "label", nullptr } });
    auto rid = required(call, "rid", json_reading::read_u32);
    ASSERT_TRUE(rid) << rid.error();
    EXPECT_EQ(*rid, 7u);
    auto label = optional(call, "label", json_reading::read_string);
    ASSERT_TRUE(label);
    EXPECT_FALSE(*label);
    auto wrong = optional(call_with(nlohmann::json { { "label", 1 } }), "label", json_reading::read_string);
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error(), "invalid args `label` for command `size`: invalid type: integer `1`, expected a string");
}

struct Marker final : Resource { };

TEST(ResourcesPlugin, CloseLooksInTheWebViewThenTheWindowThenTheApplication)
{
    BridgeHarness harness;
    ResourceId in_web_view = 0, in_window = 0, in_application = 0;
    std::vector<std::shared_ptr<headless::SchemeExchange>> answers;
    harness.run([&](HeadlessWebView& web_view) {
        auto& resources = harness.bridge->resources();
        auto id = harness.platform.windows().front()->id();
        auto* web_view_table = resources.table(ResourceOwner::WebView, id);
        auto* window_table = resources.table(ResourceOwner::Window, id);
        auto* application_table = resources.table(ResourceOwner::Application, id);
        ASSERT_TRUE(web_view_table && window_table && application_table);
        in_web_view = web_view_table->add(std::make_shared<Marker>());
        in_window = window_table->add(std::make_shared<Marker>());
        in_application = application_table->add(std::make_shared<Marker>());
        auto close = [&](ResourceId rid) {
            answers.push_back(harness.send(web_view, invoke("plugin:resources|close", "shell://localhost", nlohmann::json { { "rid", rid } }.dump())));
        };
        close(in_window);
        close(in_window);
        close(in_application);
        close(in_web_view);
        close(999'999);
        EXPECT_EQ(web_view_table->size() + window_table->size() + application_table->size(), 0u);
        answers.push_back(harness.send(web_view, invoke("plugin:resources|close", "shell://localhost", "{}")));
    });
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(result_json(*answers[0]), nullptr);
    EXPECT_EQ(error_text(*answers[1]), "The resource id " + std::to_string(in_window) + " is invalid.");
    EXPECT_EQ(result_json(*answers[2]), nullptr);
    EXPECT_EQ(result_json(*answers[3]), nullptr);
    EXPECT_EQ(error_text(*answers[4]), "The resource id 999999 is invalid.");
    EXPECT_EQ(error_text(*answers[5]), "command close missing required key rid");
}

}
}
