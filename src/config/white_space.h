#pragma once

#include <string_view>

namespace orvelant {

// `text` without ASCII white space (space, tab, line feed, carriage return, form feed,
// vertical tab) at either end.
std::string_view trim_white_space(std::string_view text);

}
