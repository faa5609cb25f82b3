#include "bridge/json_body.h"
#include "config/bounded_json.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace orvelant {
namespace {

TEST(JsonBody, PageTextIsCheckedAtOnceAndReadWhenACommandAsks)
{
    std::string text = R"({ "b": [1, -2, 3.5, "x\u00e9"], "a": {"n": null, "t": true} })";
    auto body = JsonBody::from_text(text);
    ASSERT_TRUE(body) << body.error();
    // Passed on untouched while no values are needed.
    EXPECT_EQ(body->text(), text);
    EXPECT_EQ(body->value(), nlohmann::json::parse(text));
    EXPECT_EQ(body->text(), text);

    // What parsing refuses is refused on arrival, with the parser's text.
    for (std::string bad : { std::string("{\"a\":"), std::string("[1,]"), std::string("\"\\ud800\""), std::string(600, '[') + std::string(600, ']') }) {
        auto refused = JsonBody::from_text(bad);
        ASSERT_FALSE(refused) << bad;
        EXPECT_EQ(refused.error(), parse_bounded_json(bad).error());
    }
}

TEST(JsonBody, ValuesBuiltInTheShellOrByTheSlowerParserAreWrittenOut)
{
    EXPECT_EQ(JsonBody(nlohmann::json { { "k", 1 } }).text(), R"({"k":1})");
    EXPECT_EQ(JsonBody().value(), nlohmann::json::object());
    // -0 and integers past 64 bits take nlohmann's parser, which builds values at once.
    for (auto [text, written] : { std::pair { "[-0]", "[0]" }, std::pair { "[18446744073709551616]", "[1.8446744073709552e+19]" } }) {
        auto body = JsonBody::from_text(text);
        ASSERT_TRUE(body) << text;
        EXPECT_EQ(body->text(), written);
        EXPECT_EQ(body->value(), nlohmann::json::parse(text));
    }
}

// Commands read their arguments on whichever thread runs them, and copies share one body:
// every first read, from any copy, sees the whole value. A race between them is what the
// ThreadSanitizer build of this test catches.
TEST(JsonBody, FirstReadsFromSeveralThreadsAndCopiesSeeOneValue)
{
    std::string text = "[";
    for (int i = 0; i < 20000; ++i)
        text += (i ? "," : "") + std::to_string(i);
    text += "]";
    auto body = JsonBody::from_text(text);
    ASSERT_TRUE(body);
    JsonBody copy = *body;
    std::vector<std::pair<std::size_t, std::int64_t>> seen(4);
    std::vector<std::thread> readers;
    for (std::size_t i = 0; i < seen.size(); ++i)
        readers.emplace_back([&, i] {
            auto const& value = (i % 2 ? copy : *body).value();
            seen[i] = { value.size(), value.back().get<std::int64_t>() };
        });
    for (auto& reader : readers)
        reader.join();
    for (auto [size, last] : seen) {
        EXPECT_EQ(size, 20000u);
        EXPECT_EQ(last, 19999);
    }
    // One value, not one per copy.
    EXPECT_EQ(&copy.value(), &body->value());
}

}
}
