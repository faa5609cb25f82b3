#include "platform/text/utf8_text.h"

#include <gtest/gtest.h>

namespace orvelant {

TEST(Utf8Text, EachMaximalIllFormedSubsequenceBecomesOneReplacement)
{
    struct Case {
        std::string_view bytes;
        std::string_view text;
    };
    Case const cases[] = {
        { "plain", "plain" },
        { "", "" },
        { std::string_view("a\0b", 3), std::string_view("a\0b", 3) },
        { "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" }, // é € 😀
        { "\x80", "\xEF\xBF\xBD" },                                                       // lone continuation
        { "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD" },                                       // overlong: both bytes bad
        { "\xE2\x82", "\xEF\xBF\xBD" },                                                   // truncated at the end
        { "\xE2\x82x", "\xEF\xBF\xBDx" },                                                 // truncated mid-text
        { "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },                       // surrogate
        { "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },       // above U+10FFFF
        { "\xF0\x9F\x98", "\xEF\xBF\xBD" },                                               // 3 of 4 bytes
        { "\xFF\xFE", "\xEF\xBF\xBD\xEF\xBF\xBD" },
        { "\xEF\xBF\xBD", "\xEF\xBF\xBD" },                                               // U+FFFD itself
    };
    for (auto const& c : cases)
        EXPECT_EQ(to_valid_utf8(c.bytes), c.text);
}

}
