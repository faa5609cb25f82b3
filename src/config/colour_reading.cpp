/*
 * Reads colours into Colour values, either from hex text or from JSON strings, arrays and objects.
 * parse_hex_colour trims white space, drops one leading '#' and accepts three, six or eight hex
 * digits. colour_from_json picks a form by JSON type: strings go to parse_hex_colour, and array
 * and object channels are read with the json_reading helpers. Errors are texts, and character_at
 * keeps an offending character whole in the message.
 */
#include "config/colour_reading.h"

#include "config/json_value_reading.h"
#include "config/white_space.h"
#include "platform/text/hex_digit.h"

#include <nlohmann/json.hpp>

#include <array>

namespace orvelant {

namespace {

// The whole character that starts at `text[index]`, so an error never splits a UTF-8
// sequence; bytes that are no UTF-8 character are named as U+FFFD.
std::string character_at(std::string_view text, std::size_t index)
{
    auto const lead = static_cast<unsigned char>(text[index]);
    std::size_t length = 0;
    // Continuation bytes, the overlong leads 0xC0 and 0xC1, and bytes from 0xF5 up leave length 0,
    // so they are named as U+FFFD.
    if (lead < 0x80)
        length = 1;
    else if (lead >= 0xC2 && lead < 0xE0)
        length = 2;
    else if (lead >= 0xE0 && lead < 0xF0)
        length = 3;
    else if (lead >= 0xF0 && lead < 0xF5)
        length = 4;
    // A sequence cut off by the end of the text is replaced as well.
    if (length == 0 || index + length > text.size())
        return "\uFFFD";
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[index + i]) & 0xC0) != 0x80)
            return "\uFFFD";
    }
    return std::string(text.substr(index, length));
}

}

std::expected<Colour, std::string> parse_hex_colour(std::string_view text)
{
    auto digits = trim_unicode_white_space(text);
    if (digits.starts_with('#'))
        digits.remove_prefix(1);
    // The length is counted after trimming and dropping the '#', so " #fff " counts 3.
    if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8)
        return std::unexpected("Invalid hex color length, must be either 3, 6 or 8, for example: #fff, #ffffff, or #ffffffff");

    // Eight slots cover the longest form. The error quotes the untrimmed text but takes the
    // character from the trimmed digits.
    std::array<int, 8> values {};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        values[i] = hex_digit_value(digits[i]);
        if (values[i] < 0)
            return std::unexpected("Invalid hex color \"" + std::string(text) + "\": `" + character_at(digits, i)
                + "` is not a hexadecimal digit");
    }

    if (digits.size() == 3) {
        // Multiplying by 17 copies a digit into both nibbles: f gives 15 × 17 = 255, and a gives
        // 170.
        auto doubled = [](int digit) { return static_cast<std::uint8_t>(digit * 17); };
        return Colour { doubled(values[0]), doubled(values[1]), doubled(values[2]), 255 };
    }
    auto pair = [&](std::size_t index) { return static_cast<std::uint8_t>(values[index] * 16 + values[index + 1]); };
    // Six digits get an opaque alpha of 255; "#ff8000" gives 255, 128, 0, 255.
    return Colour { pair(0), pair(2), pair(4), digits.size() == 8 ? pair(6) : std::uint8_t { 255 } };
}

namespace {

constexpr std::string_view colour_forms
    = "a colour: a hex string, an array of 3 or 4 integers from 0 to 255, or an object with red, green, blue and alpha";

std::expected<Colour, std::string> colour_from_array(nlohmann::json const& array)
{
    if (array.size() != 3 && array.size() != 4)
        return std::unexpected(json_reading::invalid_length(array.size(), "an array of 3 or 4 integers from 0 to 255"));
    // Alpha starts at 255, so a three-element array is opaque, and a fourth element overwrites it.
    std::array<std::uint8_t, 4> channels { 0, 0, 0, 255 };
    for (std::size_t i = 0; i < array.size(); ++i) {
        auto channel = json_reading::read_u8(array[i]);
        if (!channel)
            return std::unexpected(channel.error());
        channels[i] = *channel;
    }
    return Colour { channels[0], channels[1], channels[2], channels[3] };
}

std::expected<Colour, std::string> colour_from_object(nlohmann::json const& object)
{
    // Unlike the array form, all four members are required, alpha included.
    constexpr std::array<std::string_view, 4> keys { "red", "green", "blue", "alpha" };
    std::array<std::uint8_t, 4> channels {};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto member = json_reading::required_member(object, keys[i]);
        if (!member)
            return std::unexpected(member.error());
        auto channel = json_reading::read_u8(**member);
        if (!channel)
            return std::unexpected(channel.error());
        channels[i] = *channel;
    }
    return Colour { channels[0], channels[1], channels[2], channels[3] };
}

}

std::expected<Colour, std::string> colour_from_json(nlohmann::json const& value)
{
    if (value.is_string())
        return parse_hex_colour(value.get_ref<std::string const&>());
    if (value.is_array())
        return colour_from_array(value);
    if (value.is_object())
        return colour_from_object(value);
    return std::unexpected(json_reading::invalid_type(value, colour_forms));
}

}
