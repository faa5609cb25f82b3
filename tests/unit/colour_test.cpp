#include "config/colour_reading.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace orvelant {

namespace {

std::string const length_error
    = "Invalid hex color length, must be either 3, 6 or 8, for example: #fff, #ffffff, or #ffffffff";

}

TEST(Colour, HexForms)
{
    struct Case {
        char const* text;
        Colour colour;
    };
    Case const cases[] {
        { "#fff", { 255, 255, 255, 255 } },
        { " #FFF ", { 255, 255, 255, 255 } },
        { "#a1c", { 0xaa, 0x11, 0xcc, 255 } },
        { "ff0000", { 255, 0, 0, 255 } },
        { "#ff000080", { 255, 0, 0, 0x80 } },
        { "\t0a0B0c0D\n", { 0x0a, 0x0b, 0x0c, 0x0d } },
        { "#000000", { 0, 0, 0, 255 } },
        // White space is what a page's own trim() removes: Unicode's, not only ASCII's.
        { "\u00A0#fff\u00A0", { 255, 255, 255, 255 } },
        { "\u3000\u2003 #123\u2029\u0085", { 0x11, 0x22, 0x33, 255 } },
        { "\u202F00ff00\u205F", { 0, 255, 0, 255 } },
    };
    for (auto const& [text, colour] : cases) {
        auto parsed = parse_hex_colour(text);
        ASSERT_TRUE(parsed) << text << ": " << parsed.error();
        EXPECT_EQ(*parsed, colour) << text;
    }
}

TEST(Colour, HexErrors)
{
    for (auto const* text : { "#fffff", "", "#", "ff", "#ffff", "#fffffff", "#fffffffff", "##fff", "# fff" })
        EXPECT_EQ(parse_hex_colour(text).error(), length_error) << text;

    struct Case {
        char const* text;
        char const* error;
    };
    Case const cases[] {
        { "#ggg", "Invalid hex color \"#ggg\": `g` is not a hexadecimal digit" },
        { "12345z", "Invalid hex color \"12345z\": `z` is not a hexadecimal digit" },
        { "#ff 000", "Invalid hex color \"#ff 000\": ` ` is not a hexadecimal digit" },
        { "+1f", "Invalid hex color \"+1f\": `+` is not a hexadecimal digit" },
        // A character of several bytes is named whole; counting is by bytes.
        { "\u00E91234", "Invalid hex color \"\u00E91234\": `\u00E9` is not a hexadecimal digit" },
        { "#ff\u20AC0", "Invalid hex color \"#ff\u20AC0\": `\u20AC` is not a hexadecimal digit" },
        { "#f\U0001F600f", "Invalid hex color \"#f\U0001F600f\": `\U0001F600` is not a hexadecimal digit" },
        // Only White_Space is trimmed: a zero-width space or a byte-order mark is a character.
        { "\u200Bfff", "Invalid hex color \"\u200Bfff\": `\u200B` is not a hexadecimal digit" },
        { "#fff\uFEFF", "Invalid hex color \"#fff\uFEFF\": `\uFEFF` is not a hexadecimal digit" },
        // Bytes that are no UTF-8 character (only C++ callers can pass them) are named as U+FFFD.
        { "#ff\xC3", "Invalid hex color \"#ff\xC3\": `\uFFFD` is not a hexadecimal digit" },
    };
    for (auto const& [text, error] : cases) {
        auto parsed = parse_hex_colour(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error(), error) << text;
    }
    // What a page sends comes back to it as JSON text: the error must stay valid UTF-8.
    auto from_page = colour_from_json(nlohmann::json::parse(R"("#\u00e9\u00e9\u00e9")"));
    ASSERT_FALSE(from_page);
    EXPECT_NO_THROW((void)nlohmann::json(from_page.error()).dump());
}

TEST(Colour, JsonForms)
{
    struct Case {
        char const* json;
        Colour colour;
    };
    Case const cases[] {
        { R"("#fff")", { 255, 255, 255, 255 } },
        { "[1, 2, 3]", { 1, 2, 3, 255 } },
        { "[1, 2, 3, 4]", { 1, 2, 3, 4 } },
        { "[255, 0, 255, 0]", { 255, 0, 255, 0 } },
        { R"({"red": 10, "green": 20, "blue": 30, "alpha": 40})", { 10, 20, 30, 40 } },
    };
    for (auto const& [json, colour] : cases) {
        auto parsed = colour_from_json(nlohmann::json::parse(json));
        ASSERT_TRUE(parsed) << json << ": " << parsed.error();
        EXPECT_EQ(*parsed, colour) << json;
    }
}

TEST(Colour, JsonErrors)
{
    struct Case {
        char const* json;
        std::string error;
    };
    Case const cases[] {
        { R"("#fffff")", length_error },
        { "[1, 2]", "invalid length 2, expected an array of 3 or 4 integers from 0 to 255" },
        { "[1, 2, 3, 4, 5]", "invalid length 5, expected an array of 3 or 4 integers from 0 to 255" },
        { "[1, 2, 256]", "invalid value: integer `256`, expected an integer from 0 to 255" },
        { "[1, -2, 3]", "invalid value: integer `-2`, expected an integer from 0 to 255" },
        { "[1, 2.5, 3]", "invalid type: floating point `2.5`, expected an integer from 0 to 255" },
        { R"({"red": 10, "green": 20, "blue": 30})", "missing field `alpha`" },
        { R"({"red": "10", "green": 20, "blue": 30, "alpha": 1})", "invalid type: string \"10\", expected an integer from 0 to 255" },
        { "true",
            "invalid type: boolean `true`, expected a colour: a hex string, an array of 3 or 4 integers from 0 to 255, or an "
            "object with red, green, blue and alpha" },
    };
    for (auto const& [json, error] : cases)
        EXPECT_EQ(colour_from_json(nlohmann::json::parse(json)).error(), error) << json;
}

}
