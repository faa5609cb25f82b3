/*
 * Matches magic-number patterns against the start of a byte string. The pattern is split at "|",
 * and each alternative is walked token by token with a cursor into the bytes; quoted text and hex
 * bytes advance the cursor and "@" sets it. The first alternative whose tokens all match wins.
 */
#include "assets/byte_pattern.h"

#include "platform/text/hex_digit.h"

#include <charconv>

namespace orvelant {

namespace {

// -1 for a wildcard nibble, -2 for a character that is no nibble.
int nibble(char c)
{
    if (int value = hex_digit_value(c); value >= 0)
        return value;
    return c == 'x' || c == '?' ? -1 : -2;
}

bool nibble_matches(int expected, unsigned value)
{
    return expected == -1 || static_cast<unsigned>(expected) == value;
}

bool matches_alternative(std::string_view bytes, std::string_view pattern)
{
    std::size_t at = 0;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == ' ') {
            ++i;
        } else if (c == '\'') {
            auto close = pattern.find('\'', i + 1);
            if (close == std::string_view::npos)
                return false;
            auto text = pattern.substr(i + 1, close - i - 1);
            // The first test keeps substr from throwing when an earlier "@" jumped past the end of
            // the bytes.
            if (at > bytes.size() || bytes.substr(at).substr(0, text.size()) != text)
                return false;
            at += text.size();
            i = close + 1;
        } else if (c == '@') {
            auto end = pattern.find(' ', i);
            end = end == std::string_view::npos ? pattern.size() : end;
            // The offset is absolute and may move backwards; the whole token must be digits, so
            // "@12a" fails.
            auto [last, error] = std::from_chars(pattern.data() + i + 1, pattern.data() + end, at);
            if (error != std::errc() || last != pattern.data() + end)
                return false;
            i = end;
        } else {
            if (i + 1 >= pattern.size())
                return false;
            int high = nibble(pattern[i]);
            int low = nibble(pattern[i + 1]);
            // A hex byte needs two nibble characters and one more input byte: "Bx" matches 0xB3 on
            // its high nibble alone.
            if (high == -2 || low == -2 || at >= bytes.size())
                return false;
            auto byte = static_cast<unsigned char>(bytes[at]);
            if (!nibble_matches(high, byte >> 4u) || !nibble_matches(low, byte & 0xFu))
                return false;
            ++at;
            i += 2;
        }
    }
    return true;
}

}

bool matches_byte_pattern(std::string_view bytes, std::string_view pattern)
{
    // Quoted text never holds "|", so alternatives split cleanly.
    while (true) {
        auto bar = pattern.find('|');
        if (matches_alternative(bytes, pattern.substr(0, bar)))
            return true;
        if (bar == std::string_view::npos)
            return false;
        pattern.remove_prefix(bar + 1);
    }
}

}
