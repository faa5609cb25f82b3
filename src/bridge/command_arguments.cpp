#include "bridge/command_arguments.h"

namespace orvelant::command_arguments {

std::string invalid_args(std::string_view name, std::string_view command, std::string_view message)
{
    return "invalid args `" + std::string(name) + "` for command `" + std::string(command) + "`: " + std::string(message);
}

std::expected<nlohmann::json const*, std::string> member(CommandCall const& call, std::string_view name)
{
    auto const* json = std::get_if<JsonBody>(&call.request.body);
    if (!json)
        return std::unexpected("command " + call.command + " expected a value for key " + std::string(name) + " but the IPC call used a bytes payload");
    auto const* body = &json->value();
    if (!body->is_object())
        return std::unexpected(invalid_args(name, call.command, "invalid type: " + std::string(body->type_name()) + ", expected a map"));
    auto it = body->find(name);
    if (it == body->end() || it->is_null())
        return nullptr;
    return &*it;
}

std::expected<nlohmann::json const*, std::string> required_member(CommandCall const& call, std::string_view name)
{
    auto value = member(call, name);
    if (value && !*value) {
        // A null member is absent too, for a required argument as for an optional one.
        return std::unexpected("command " + call.command + " missing required key " + std::string(name));
    }
    return value;
}

}
