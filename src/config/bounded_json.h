#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <expected>
#include <optional>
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

// Checks `text` as parse_bounded_json would parse it, without building values where it can:
// an empty optional says the text is sound and read_checked_json will turn it into values
// later; otherwise the values had to be built now (by nlohmann's parser, for the few texts
// the faster reader leaves to it). Errors are parse_bounded_json's.
// `readable_past_end`: how many bytes after the text may be read (a string's spare
// capacity); with enough of them the text is read where it lies instead of copied.
std::expected<std::optional<nlohmann::json>, std::string> check_bounded_json(std::string_view text, std::size_t readable_past_end = 0);

// The values of a text check_bounded_json found sound and built nothing for.
nlohmann::json read_checked_json(std::string_view text, std::size_t readable_past_end = 0);

// A JSON object whose one large member is kept as text (as check_bounded_json leaves it:
// read_checked_json builds its values) and the rest built into values.
struct JsonWithMemberText {
    // The whole value, without the member when member_text holds it.
    nlohmann::json rest;
    std::optional<std::string> member_text;
};

// parse_bounded_json, keeping the object member `name` as text where it can (as compact
// JSON text, not the sender's own). When `text` is not an object, lacks the member or is
// read by nlohmann's parser, everything is in `rest`.
std::expected<JsonWithMemberText, std::string> parse_bounded_json_keeping_text_of(std::string_view text, std::string_view name);

}
