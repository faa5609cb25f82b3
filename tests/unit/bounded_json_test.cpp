#include "config/bounded_json.h"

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

}
}
