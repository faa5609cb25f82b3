#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Readers for the JSON values of configuration records. Their errors read like the
// messages page authors know from other JSON readers: "invalid type: string "x",
// expected a boolean", so a caller can tell what was given and what was wanted.
namespace orvelant::json_reading {

// How a value is named in an error: `null`, `boolean `true``, `integer `5``,
// `floating point `1.5``, `string "x"`, `array`, `object`.
std::string describe(nlohmann::json const& value);

std::string invalid_type(nlohmann::json const& value, std::string_view expected);
std::string invalid_value(nlohmann::json const& value, std::string_view expected);
std::string invalid_length(std::size_t length, std::string_view expected);
std::string missing_field(std::string_view key);

std::expected<bool, std::string> read_bool(nlohmann::json const& value);
// Integers and decimals alike.
std::expected<double, std::string> read_number(nlohmann::json const& value);
std::expected<std::string, std::string> read_string(nlohmann::json const& value);
std::expected<std::uint8_t, std::string> read_u8(nlohmann::json const& value);
std::expected<std::uint16_t, std::string> read_u16(nlohmann::json const& value);
std::expected<std::uint32_t, std::string> read_u32(nlohmann::json const& value);
// Arrays, read element by element: the first element that does not read is the error.
std::expected<std::vector<std::string>, std::string> read_strings(nlohmann::json const& value);
std::expected<std::vector<std::uint8_t>, std::string> read_bytes(nlohmann::json const& value);

// A string that must be one of `names` exactly; gives the index of the match.
std::expected<std::size_t, std::string> read_one_of(nlohmann::json const& value, std::span<std::string_view const> names);

// The member `key` of an object; an error naming the key when it is absent.
std::expected<nlohmann::json const*, std::string> required_member(nlohmann::json const& object, std::string_view key);

}
