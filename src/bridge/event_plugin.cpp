#include "bridge/bridge.h"
#include "bridge/callback_script.h"
#include "bridge/command_arguments.h"
#include "bridge/core_plugins.h"
#include "bridge/event_channel.h"
#include "bridge/event_name.h"
#include "config/json_value_reading.h"

#include <nlohmann/json.hpp>

namespace orvelant {

namespace {

std::expected<std::string, std::string> read_event_name(nlohmann::json const& value)
{
    auto name = json_reading::read_string(value);
    if (!name)
        return name;
    if (auto valid = validate_event_name(*name); !valid)
        return std::unexpected(std::move(valid.error()));
    return name;
}

// The payload as JSON text: "null" when the emitter left it out.
std::expected<std::string, std::string> read_payload(CommandCall const& call)
{
    auto payload = command_arguments::member(call, "payload");
    if (!payload)
        return std::unexpected(std::move(payload.error()));
    return *payload ? dump_json(**payload) : std::string("null");
}

void answer(CommandCall& call, std::expected<void, std::string> const& outcome)
{
    call.reply(outcome ? BridgeReply(ReplyJson { "null" }) : reply_error(outcome.error()));
}

void listen_command(Bridge& bridge, CommandCall call)
{
    auto event = command_arguments::required(call, "event", read_event_name);
    if (!event)
        return call.reply(reply_error(event.error()));
    auto target = command_arguments::required(call, "target", read_listener_target);
    if (!target)
        return call.reply(reply_error(target.error()));
    auto handler = command_arguments::required(call, "handler", json_reading::read_u32);
    if (!handler)
        return call.reply(reply_error(handler.error()));
    // The record reaches the page and the entry the registry on the main thread, so that
    // no emission there can get between the two.
    auto shared = std::make_shared<CommandCall>(std::move(call));
    bridge.link()->post([&bridge, shared, event = std::move(*event), target = std::move(*target), handler = *handler](BridgeHost& host) {
        // A new document committed while the call was on its way: the listener would be
        // the new page's without its asking (a close listener would hold every close), so
        // it is dropped, and the call with it; the page that asked is gone.
        if (auto current = host.labels(shared->web_view); current && current->document != shared->labels.document)
            return;
        auto id = bridge.events().listen(shared->web_view, shared->labels.web_view, event, target, handler);
        shared->reply(id ? BridgeReply(ReplyJson { std::to_string(*id) }) : reply_error(id.error()));
    });
}

void unlisten_command(Bridge& bridge, CommandCall call)
{
    auto event = command_arguments::required(call, "event", read_event_name);
    if (!event)
        return call.reply(reply_error(event.error()));
    auto id = command_arguments::required(call, "eventId", json_reading::read_u32);
    if (!id)
        return call.reply(reply_error(id.error()));
    bridge.events().unlisten(*event, *id);
    call.reply(ReplyJson { "null" });
}

void emit_command(Bridge& bridge, CommandCall call)
{
    auto event = command_arguments::required(call, "event", read_event_name);
    if (!event)
        return call.reply(reply_error(event.error()));
    auto payload = read_payload(call);
    if (!payload)
        return call.reply(reply_error(payload.error()));
    answer(call, bridge.events().emit_event(*event, *payload));
}

void emit_to_command(Bridge& bridge, CommandCall call)
{
    auto target = command_arguments::required(call, "target", read_listener_target);
    if (!target)
        return call.reply(reply_error(target.error()));
    auto event = command_arguments::required(call, "event", read_event_name);
    if (!event)
        return call.reply(reply_error(event.error()));
    auto payload = read_payload(call);
    if (!payload)
        return call.reply(reply_error(payload.error()));
    answer(call, bridge.events().emit_event_to(*target, *event, *payload));
}

// The event commands run on the task runtime, off the main thread.
CommandHandler on_runtime(Bridge& bridge, void (*command)(Bridge&, CommandCall))
{
    return [&bridge, command](CommandCall call) {
        auto shared = std::make_shared<CommandCall>(std::move(call));
        bridge.runtime().spawn([&bridge, command, shared] { command(bridge, std::move(*shared)); });
    };
}

}

Plugin make_event_plugin(PluginEnvironment const& environment)
{
    Bridge& bridge = environment.bridge;
    Plugin plugin { "event", {} };
    plugin.commands.emplace("listen", on_runtime(bridge, listen_command));
    plugin.commands.emplace("unlisten", on_runtime(bridge, unlisten_command));
    plugin.commands.emplace("emit", on_runtime(bridge, emit_command));
    plugin.commands.emplace("emit_to", on_runtime(bridge, emit_to_command));
    return plugin;
}

}
