#include "config/bounded_json.h"
#include "json_sameness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orvelant {
namespace {

std::string nested_arrays(std::size_t depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(BoundedJson, RefusesNestingPastTheLimitBeforeBuildingAnything)
{
    struct Case {
        std::size_t depth;
        bool accepted;
    };
    for (auto [depth, accepted] : { Case { 1, true }, Case { 511, true }, Case { 512, true }, Case { 513, false }, Case { 100'000, false } }) {
        auto parsed = parse_bounded_json(nested_arrays(depth));
        EXPECT_EQ(parsed.has_value(), accepted) << depth;
        if (!accepted) {
            EXPECT_EQ(parsed.error(), json_too_deep_message());
        }
    }
    // Objects count like arrays, and a deep value under a key is still deep.
    std::string deep_object = "{\"url\":";
    for (int i = 0; i < 600; ++i)
        deep_object += "{\"a\":";
    deep_object += "1" + std::string(601, '}');
    EXPECT_FALSE(parse_bounded_json(deep_object));
}

TEST(BoundedJson, BracketsInsideStringsDoNotCount)
{
    std::string text = "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]";
    EXPECT_EQ(json_nesting_depth(text), 1u);
    auto parsed = parse_bounded_json(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)[0].get<std::string>().size(), 2001u);
}

TEST(BoundedJson, MalformedTextGivesTheParsersError)
{
    auto parsed = parse_bounded_json("{\"a\":");
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.error().find("parse error"), std::string::npos) << parsed.error();
}

// Page JSON is read by a faster parser than nlohmann's; the values, and the errors, must
// be the ones nlohmann's parser gives, number kinds included.
TEST(BoundedJson, ReadsWhatNlohmannsParserReadsAndRefusesWhatItRefuses)
{
    char const* texts[] = {
        // numbers: kinds and limits
        "0", "-0", "-0.0", "0.0", "[1,-0]", R"({"a":-0})", "[ -0 ]", R"(["a,-0"])", "-01", "-0e1", "1", "-1", "1.0", "1e2", "1E-2", "-1.5e+3", "1e400", "-1e400", "1e-400",
        "9223372036854775807", "9223372036854775808", "18446744073709551615", "18446744073709551616",
        "-9223372036854775808", "-9223372036854775809", "123456789012345678901234567890", "0.1", "2.2250738585072011e-308",
        "01", "1.", ".5", "-", "+1", "1e", "NaN", "Infinity",
        // strings: escapes, surrogates, bytes
        R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u0000\u00e9\ud83d\ude00")", R"("\ud800")", R"("\udc00")", R"("\ud800\u0041")", "\"\xc3\xa9\"",
        "\"\xff\"", "\"\xc3\"", "\"a\x01\"", "\"\t\"", R"("\x")", "\"open",
        // structure
        "[]", "{}", "[1,2,3]", R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})", R"({"a":1,"a":2})", R"({"b":1,"a":2})",
        "[1,]", "{\"a\":1,}", "[1 2]", "{\"a\" 1}", "{1:2}", " \t\r\n[ 1 ] \n", "[1]x", "[1] [2]", "", " ", "nul", "true", "[\f1]",
    };
    for (std::string_view text : texts) {
        auto read = parse_bounded_json(text);
        try {
            auto expected = nlohmann::json::parse(text);
            ASSERT_TRUE(read) << text << ": " << read.error();
            EXPECT_TRUE(json_sameness::same(*read, expected)) << text << ": " << read->dump() << " / " << expected.dump();
        } catch (nlohmann::json::exception const& error) {
            ASSERT_FALSE(read) << text << " was read as " << read->dump();
            EXPECT_EQ(read.error(), error.what()) << text;
        }
    }
}

TEST(BoundedJson, ALargeDocumentReadsAsNlohmannsParserReadsIt)
{
    std::string text = R"({"records":[)";
    for (int i = 0; i < 5000; ++i)
        text += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i - 2500) + R"(,"price":)" + std::to_string(i * 1.25)
            + R"(,"name":"item-\u00e9)" + std::to_string(i) + R"(","tags":["a",null,true]})";
    text += "]}";
    auto read = parse_bounded_json(text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_TRUE(json_sameness::same(*read, nlohmann::json::parse(text)));
}

// The fallback route's payload stays text until a command reads it; the rest of the
// message is values, as parse_bounded_json would build them.
TEST(BoundedJson, OneMemberCanStayText)
{
    struct Case {
        std::string text;
        // Where the member ends up: its text, or inside `rest`.
        bool kept_as_text;
    };
    Case const cases[] = {
        { R"({"cmd":"x","payload":{"b":[1,2.5,"\u00e9",null],"a":true},"z":1})", true },
        { R"({"payload":1,"cmd":"x","payload":[7,8]})", true },
        { R"({"payload":"s"})", true },
        // Doubles with whole values stay doubles, and -0.0 keeps its sign, through the kept text.
        { R"({"payload":[1.0,1e2,-0.0,100.5e1,1e-7,1.7976931348623157e308,5e-324]})", true },
        { R"({"cmd":"x"})", false },
        { R"([{"payload":1}])", false },
        { R"({"cmd":"x","payload":[-0]})", false },
        { R"({"cmd":"x","payload":[18446744073709551616]})", false },
    };
    for (auto const& [text, kept_as_text] : cases) {
        auto whole = nlohmann::json::parse(text);
        auto split = parse_bounded_json_keeping_text_of(text, "payload");
        ASSERT_TRUE(split) << text;
        EXPECT_EQ(split->member_text.has_value(), kept_as_text) << text;
        if (!kept_as_text) {
            EXPECT_TRUE(json_sameness::same(split->rest, whole)) << text;
            continue;
        }
        auto payload = whole["payload"];
        whole.erase("payload");
        EXPECT_TRUE(json_sameness::same(split->rest, whole)) << text;
        EXPECT_TRUE(json_sameness::same(read_checked_json(*split->member_text), payload)) << text << " kept " << *split->member_text;
    }
    auto broken = parse_bounded_json_keeping_text_of(R"({"payload":[1,})", "payload");
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error(), parse_bounded_json(R"({"payload":[1,})").error());
}

}
}
