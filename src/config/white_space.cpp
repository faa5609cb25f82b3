/*
 * Trims white space from both ends of a string view without copying. The ASCII trim finds the
 * first and last byte outside the ASCII set, while the Unicode trim peels one encoded character at
 * a time from each end, trying a single ASCII byte first and then each multi-byte encoding in the
 * table.
 */
#include "config/white_space.h"

#include <algorithm>
#include <array>

namespace orvelant {

namespace {

// The encodings of the White_Space characters outside ASCII.
constexpr std::array<std::string_view, 19> wide_white_space {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
    "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};
constexpr std::string_view ascii_white_space = " \t\n\r\f\v";

// How many bytes of white space `text` starts (or, `at_end`, ends) with: 0 for none.
std::size_t white_space_length(std::string_view text, bool at_end)
{
    auto matches = [&](std::string_view encoding) {
        return at_end ? text.ends_with(encoding) : text.starts_with(encoding);
    };
    // A matching ASCII byte always counts as length 1. Empty text skips this test and matches no
    // encoding, so it gives 0.
    if (!text.empty() && ascii_white_space.find(at_end ? text.back() : text.front()) != std::string_view::npos)
        return 1;
    auto wide = std::ranges::find_if(wide_white_space, matches);
    return wide == wide_white_space.end() ? 0 : wide->size();
}

}

std::string_view trim_white_space(std::string_view text)
{
    auto first = text.find_first_not_of(ascii_white_space);
    // Empty or all-white text gives an empty view. The substr arithmetic below needs at least one
    // byte that is not white space.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(ascii_white_space) - first + 1);
}

std::string_view trim_unicode_white_space(std::string_view text)
{
    // Each loop stops once white_space_length returns 0, which includes the text becoming empty.
    while (auto length = white_space_length(text, false))
        text.remove_prefix(length);
    while (auto length = white_space_length(text, true))
        text.remove_suffix(length);
    return text;
}

}
