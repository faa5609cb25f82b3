/*
 * Byte-level checks and a strict number reader for header text. None of them trims or uses a
 * locale, so a surrounding space makes parse_u32_decimal fail.
 */
#include "bridge/header_values.h"

#include <charconv>
#include <string_view>

namespace orvelant {

bool is_visible_ascii(std::string_view value)
{
    // Tab and 0x20 through 0x7e pass, so a space is accepted, and an empty value counts as visible
    // ASCII.
    for (unsigned char c : value)
        if (c != '\t' && (c < 0x20 || c > 0x7e))
            return false;
    return true;
}

std::optional<std::uint32_t> parse_u32_decimal(std::string_view text)
{
    // Only one '+' is dropped: "+7" gives 7, while "++7", "-7" and a lone "+" fail. Leading zeros
    // pass, so "007" gives 7.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports out of range for anything above 4294967295, so "4294967296" yields
    // nothing rather than wrapping.
    if (error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool is_header_name(std::string_view name)
{
    // An HTTP token.
    constexpr std::string_view separators = "!#$%&'*+-.^_`|~";
    if (name.empty())
        return false;
    for (unsigned char c : name) {
        bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric && separators.find(static_cast<char>(c)) == std::string_view::npos)
            return false;
    }
    return true;
}

bool is_header_value(std::string_view value)
{
    // Anything but control characters (tab allowed); bytes past ASCII pass as opaque.
    for (unsigned char c : value)
        if ((c < 0x20 && c != '\t') || c == 0x7f)
            return false;
    return true;
}

}
