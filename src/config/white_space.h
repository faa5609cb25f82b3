#pragma once

#include <string_view>

namespace orvelant {

// `text` without ASCII white space (space, tab, line feed, carriage return, form feed,
// vertical tab) at either end.
std::string_view trim_white_space(std::string_view text);

// `text` (UTF-8) without the characters Unicode calls White_Space at either end: the ASCII
// ones above, next line, no-break space and the other spaces of the U+2000 block, the line
// and paragraph separators and the ideographic space. What a page's own `trim()` removes,
// for texts that pages write.
std::string_view trim_unicode_white_space(std::string_view text);

}
