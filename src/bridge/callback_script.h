#pragma once

#include "bridge/bridge_request.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvelant {

// JSON text of `value` that never throws: invalid UTF-8 in strings is replaced.
std::string dump_json(nlohmann::json const& value);

// `text` as the inside of a single-quoted script string: a backslash before every
// backslash and single quote.
std::string escape_single_quoted(std::string_view text);

// A call of the page's runCallback with `id` and `argument`, a script expression.
std::string run_callback_script(std::uint32_t id, std::string_view argument);

// The same with JSON text as the argument: large objects and arrays go through
// JSON.parse on a string literal, which engines parse faster than a literal.
std::string run_callback_with_json(std::uint32_t id, std::string_view json_text);

// Bytes as a JSON array of numbers.
std::string bytes_as_json_array(std::string_view bytes);

// The script that hands `reply` to the page's success or error callback.
std::string reply_script(BridgeReply const&, std::uint32_t callback, std::uint32_t error);

}
