#pragma once

#include <string>
#include <string_view>

namespace orvelant {

// Decodes each "%" followed by two hex digits into its byte; any other "%" stays.
std::string percent_decode(std::string_view text);

}
