/*
 * Checks that find_header matches names whatever their case, returns the first of repeated names,
 * gives null when nothing matches, and never matches on a prefix.
 */
#include "platform/header_lookup.h"

#include <gtest/gtest.h>

namespace orvelant {

TEST(HeaderLookup, FirstHeaderOfTheNameWhateverItsCase)
{
    HeaderList const headers { { "Content-Type", "text/plain" }, { "X-Key", "one" }, { "x-key", "two" } };
    ASSERT_NE(find_header(headers, "content-type"), nullptr);
    EXPECT_EQ(*find_header(headers, "content-type"), "text/plain");
    EXPECT_EQ(*find_header(headers, "X-KEY"), "one");
    EXPECT_EQ(find_header(headers, "Content-Length"), nullptr);
    EXPECT_EQ(find_header(headers, "Content-Typ"), nullptr);
}

}
