#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace orvelant {

inline constexpr std::string_view invalid_event_name_message
    = "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";

// Event names follow the label rule: letters and digits of any script and `-`, `/`, `:`,
// `_`; the empty name passes.
std::expected<void, std::string> validate_event_name(std::string_view name);

}
