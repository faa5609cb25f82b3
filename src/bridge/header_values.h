#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvelant {

// A header value made only of visible ASCII, space and tab: what a page's headers must
// be for the bridge to read them as text.
bool is_visible_ascii(std::string_view value);

// An unsigned 32-bit decimal with an optional leading "+": callback ids, channel data ids.
std::optional<std::uint32_t> parse_u32_decimal(std::string_view text);

// Whether `name` / `value` may stand in an HTTP header.
bool is_header_name(std::string_view name);
bool is_header_value(std::string_view value);

}
