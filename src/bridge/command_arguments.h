#pragma once

#include "bridge/plugin_registry.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace orvelant {

// Reading a command's arguments from the members of its JSON object, in the order the
// command declares them; the first failure ends the command with its text.
namespace command_arguments {

// "invalid args `{name}` for command `{command}`: {message}".
std::string invalid_args(std::string_view name, std::string_view command, std::string_view message);

// The member for argument `name`: nothing when it is absent or null. Fails when the call
// carried bytes rather than an object.
std::expected<nlohmann::json const*, std::string> member(CommandCall const&, std::string_view name);

// The member for a required argument; fails when it is missing.
std::expected<nlohmann::json const*, std::string> required_member(CommandCall const&, std::string_view name);

// A required argument converted by `reader` (a json_reading-style function).
template<typename Reader>
auto required(CommandCall const& call, std::string_view name, Reader reader) -> decltype(reader(std::declval<nlohmann::json const&>()))
{
    auto value = required_member(call, name);
    if (!value)
        return std::unexpected(std::move(value.error()));
    auto read = reader(**value);
    if (!read)
        return std::unexpected(invalid_args(name, call.command, read.error()));
    return read;
}

// An optional argument: absent or null reads as nothing.
template<typename Reader>
auto optional(CommandCall const& call, std::string_view name, Reader reader)
    -> std::expected<std::optional<typename decltype(reader(std::declval<nlohmann::json const&>()))::value_type>, std::string>
{
    auto value = member(call, name);
    if (!value)
        return std::unexpected(std::move(value.error()));
    if (!*value)
        return std::nullopt;
    auto read = reader(**value);
    if (!read)
        return std::unexpected(invalid_args(name, call.command, read.error()));
    return std::move(*read);
}

// An argument for read(): its member's name and the json_reading-style function that
// converts it.
template<typename Reader>
struct Required {
    std::string_view name;
    Reader reader;
};
template<typename Reader>
struct Optional {
    std::string_view name;
    Reader reader;
};

template<typename Reader>
Required<Reader> required(std::string_view name, Reader reader)
{
    return { name, reader };
}
template<typename Reader>
Optional<Reader> optional(std::string_view name, Reader reader)
{
    return { name, reader };
}

template<typename Reader>
auto read_one(CommandCall const& call, Required<Reader> const& argument)
{
    return required(call, argument.name, argument.reader);
}
template<typename Reader>
auto read_one(CommandCall const& call, Optional<Reader> const& argument)
{
    return optional(call, argument.name, argument.reader);
}

// The way commands read their arguments: every one in the order given, into a tuple of
// their values, or the first failure's text.
template<typename... Arguments>
auto read(CommandCall const& call, Arguments const&... arguments)
    -> std::expected<std::tuple<typename decltype(read_one(call, arguments))::value_type...>, std::string>
{
    std::optional<std::string> failure;
    auto next = [&](auto const& argument) {
        using Value = typename decltype(read_one(call, argument))::value_type;
        if (failure)
            return Value {};
        auto value = read_one(call, argument);
        if (!value) {
            failure = std::move(value.error());
            return Value {};
        }
        return Value(std::move(*value));
    };
    // A braced list is evaluated left to right: the arguments are read in order.
    std::tuple<typename decltype(read_one(call, arguments))::value_type...> values { next(arguments)... };
    if (failure)
        return std::unexpected(std::move(*failure));
    return values;
}

}

}
