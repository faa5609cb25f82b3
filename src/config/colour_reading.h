#pragma once

#include "platform/colour.h"

#include <nlohmann/json_fwd.hpp>

#include <expected>
#include <string>
#include <string_view>

namespace orvelant {

// "#rgb", "#rrggbb" or "#rrggbbaa", the `#` optional, surrounding white space ignored.
std::expected<Colour, std::string> parse_hex_colour(std::string_view text);

// A hex string, an array of 3 or 4 channel values, or an object with `red`, `green`,
// `blue` and `alpha`.
std::expected<Colour, std::string> colour_from_json(nlohmann::json const& value);

}
