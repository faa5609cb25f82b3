/*
 * Turns nlohmann::json values into typed results, each reader returning std::expected with the
 * error text in place of the value. The message builders compose those texts from describe and the
 * wanted kind. The three integer readers share one range check, and the array readers apply a
 * scalar reader to each element in turn, stopping at the first one that fails. Every reader checks
 * the JSON type before it calls get.
 */
#include "config/json_value_reading.h"

#include <nlohmann/json.hpp>

#include <string>

namespace orvelant::json_reading {

using nlohmann::json;

std::string describe(json const& value)
{
    // Scalars show their own text through dump, so the reader of an error sees the value that was
    // given.
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        // Signed and unsigned integers read alike: 5 gives integer `5`.
        return "integer `" + value.dump() + "`";
    case json::value_t::number_float:
        return "floating point `" + value.dump() + "`";
    case json::value_t::string:
        // dump writes the string quoted and escaped, so x gives string "x".
        return "string " + value.dump();
    case json::value_t::array:
        return "array";
    case json::value_t::object:
        return "object";
    default:
        return "binary data";
    }
}

std::string invalid_type(json const& value, std::string_view expected)
{
    // For example, the string "x" against "a boolean" gives: invalid type: string "x", expected a
    // boolean.
    return "invalid type: " + describe(value) + ", expected " + std::string(expected);
}

std::string invalid_value(json const& value, std::string_view expected)
{
    return "invalid value: " + describe(value) + ", expected " + std::string(expected);
}

std::string invalid_length(std::size_t length, std::string_view expected)
{
    return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

std::string missing_field(std::string_view key)
{
    return "missing field `" + std::string(key) + "`";
}

std::expected<bool, std::string> read_bool(json const& value)
{
    if (!value.is_boolean())
        return std::unexpected(invalid_type(value, "a boolean"));
    return value.get<bool>();
}

std::expected<double, std::string> read_number(json const& value)
{
    if (!value.is_number())
        return std::unexpected(invalid_type(value, "a number"));
    // get<double> converts integers too, so 3 reads as 3.0.
    return value.get<double>();
}

std::expected<std::string, std::string> read_string(json const& value)
{
    if (!value.is_string())
        return std::unexpected(invalid_type(value, "a string"));
    return value.get<std::string>();
}

namespace {

std::expected<std::uint64_t, std::string> read_unsigned_up_to(json const& value, std::uint64_t maximum)
{
    // The expected text names the range, so read_u8 on 300 gives: invalid value: integer `300`,
    // expected an integer from 0 to 255.
    auto expected = "an integer from 0 to " + std::to_string(maximum);
    // Floats fail here, so 1.0 is a type error and not a value error.
    if (!value.is_number_integer())
        return std::unexpected(invalid_type(value, expected));
    // Parsed text gives non-negative integers as unsigned, values built in code may hold
    // them signed: both are the same number.
    if (value.is_number_unsigned() || value.get<std::int64_t>() >= 0) {
        auto number = value.get<std::uint64_t>();
        if (number <= maximum)
            return number;
    }
    // Reached by negative integers and by integers above maximum, for example -1 or 256 for a u8.
    return std::unexpected(invalid_value(value, expected));
}

}

std::expected<std::uint8_t, std::string> read_u8(json const& value)
{
    auto number = read_unsigned_up_to(value, 255);
    if (!number)
        return std::unexpected(std::move(number.error()));
    // The range was checked above, so the cast cannot truncate.
    return static_cast<std::uint8_t>(*number);
}

std::expected<std::uint16_t, std::string> read_u16(json const& value)
{
    auto number = read_unsigned_up_to(value, 65535);
    if (!number)
        return std::unexpected(std::move(number.error()));
    return static_cast<std::uint16_t>(*number);
}

std::expected<std::uint32_t, std::string> read_u32(json const& value)
{
    auto number = read_unsigned_up_to(value, 4294967295u);
    if (!number)
        return std::unexpected(std::move(number.error()));
    return static_cast<std::uint32_t>(*number);
}

namespace {

template<typename Element, typename Reader>
std::expected<std::vector<Element>, std::string> read_array(json const& value, Reader reader)
{
    if (!value.is_array())
        return std::unexpected(invalid_type(value, "a sequence"));
    std::vector<Element> elements;
    elements.reserve(value.size());
    for (auto const& element : value) {
        auto read = reader(element);
        // The element's error is passed on unchanged and does not name its index.
        if (!read)
            return std::unexpected(std::move(read.error()));
        elements.push_back(std::move(*read));
    }
    return elements;
}

}

std::expected<std::vector<std::string>, std::string> read_strings(json const& value)
{
    return read_array<std::string>(value, read_string);
}

std::expected<std::vector<std::uint8_t>, std::string> read_bytes(json const& value)
{
    return read_array<std::uint8_t>(value, read_u8);
}

std::expected<std::size_t, std::string> read_one_of(json const& value, std::span<std::string_view const> names)
{
    std::string expected = "one of ";
    for (auto const& name : names)
        expected += (&name == &names.front() ? "`" : ", `") + std::string(name) + "`";
    if (!value.is_string())
        return std::unexpected(invalid_type(value, expected));
    // A reference, not a copy; the is_string check above makes it valid.
    auto const& text = value.get_ref<std::string const&>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Exact, case-sensitive comparison; the first match gives the index.
        if (names[i] == text)
            return i;
    }
    // For example "c" against a and b gives: unknown variant `c`, expected one of `a`, `b`.
    return std::unexpected("unknown variant `" + text + "`, expected " + expected);
}

std::expected<json const*, std::string> required_member(json const& object, std::string_view key)
{
    auto found = object.find(key);
    if (found == object.end())
        return std::unexpected(missing_field(key));
    // The pointer refers into `object` and stays usable only while that object lives unchanged.
    return &*found;
}

}
