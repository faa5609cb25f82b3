#pragma once

#include <string>
#include <string_view>

namespace orvelant {

// `bytes` as UTF-8 text: each maximal ill-formed subsequence becomes one U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

}
