#include "assets/byte_pattern.h"

#include <gtest/gtest.h>

namespace orvelant {

TEST(BytePattern, TokensAndAlternatives)
{
    struct Case {
        std::string_view bytes;
        std::string_view pattern;
        bool matches;
    };
    using namespace std::string_view_literals;
    Case const cases[] = {
        { "\x89PNG\r\n", "89 50 4E 47", true },
        { "\x89PNG\r\n", "89 50 4e 47", true },
        { "\x89PNX", "89 50 4E 47", false },
        { "\x89P", "89 50 4E 47", false }, // shorter than the pattern
        { "RIFF\1\2\3\4WEBP", "'RIFF' ?? ?? ?? ?? 'WEBP'", true },
        { "RIFF\1\2\3\4WEBP", "'RIFF' @8 'WEBP'", true },
        { "RIFF\1\2\3\4WAVE", "'RIFF' @8 'WEBP'", false },
        { "RIFF", "'RIFF' @8 'WEBP'", false }, // an offset past the end
        { "ftypqt  ", "'ftypqt  '", true },    // spaces inside quotes count
        { "ftypqt", "'ftypqt  '", false },
        { "\x00\x00\x01\xB3"sv, "00 00 01 Bx", true },
        { "\x00\x00\x01\xC3"sv, "00 00 01 Bx", false },
        { "\x5A\x2A\x4D\x18", "5x 2A 4D 18", true },
        { "GIF89a", "'GIF87a'|'GIF89a'", true },
        { "GIF88a", "'GIF87a'|'GIF89a'", false },
        { "anything", "", true },
        { "abc", "'ab", false }, // an unclosed quote never matches
        { "abc", "6", false },   // half a byte never matches
        { "abc", "@x 61", false },
    };
    for (auto const& c : cases)
        EXPECT_EQ(matches_byte_pattern(c.bytes, c.pattern), c.matches) << c.pattern;
}

}
