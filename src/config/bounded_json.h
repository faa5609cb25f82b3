#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace orvelant {

// JSON that pages send is refused above this nesting depth. Values are copied and
// destroyed recursively, so an unbounded depth would let a page exhaust the stack.
inline constexpr std::size_t max_json_depth = 512;

// The deepest nesting of arrays and objects in `text`, counted without building anything;
// stops counting once `limit` is passed. Brackets inside strings do not count. Text that is
// not JSON gets a meaningless but finite answer: the parser reports it afterwards.
std::size_t json_nesting_depth(std::string_view text, std::size_t limit = max_json_depth);

// The error given for text nested deeper than max_json_depth.
std::string json_too_deep_message();

// Parses `text` as one JSON value, refusing it before parsing when it nests deeper than
// max_json_depth. The error is the parser's own text for malformed JSON.
std::expected<nlohmann::json, std::string> parse_bounded_json(std::string_view text);

}
