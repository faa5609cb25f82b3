#pragma once

#include "bridge/plugin_registry.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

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

}

}
