#pragma once

#include <string_view>

namespace orvelant {

// Whether `bytes` starts with `pattern`, a magic number written the way formats
// publish them, tokens separated by spaces:
//   "4B"      one byte in hexadecimal; an "x" digit matches any nibble ("Bx")
//   "??"      any one byte
//   'text'    the bytes of the text (spaces allowed inside the quotes)
//   @257      continue at this absolute offset
//   |         separates alternatives; any one of them may match
// Bytes a pattern needs beyond the end of `bytes` do not match.
bool matches_byte_pattern(std::string_view bytes, std::string_view pattern);

}
