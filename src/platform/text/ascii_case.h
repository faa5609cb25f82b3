#pragma once

#include <string>
#include <string_view>

namespace orvelant {

// Letter case as the protocols define it for URL schemes, hosts and header names: ASCII
// letters only, whatever the process locale; every other byte stays as it is.
std::string ascii_lowercase(std::string_view text);
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

}
