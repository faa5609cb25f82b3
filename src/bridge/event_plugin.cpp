#include "bridge/callback_script.h"
#include "bridge/command_arguments.h"
#include "bridge/core_plugins.h"
#include "bridge/event_channel.h"
#include "bridge/event_name.h"
#include "config/json_value_reading.h"

#include <nlohmann/json.hpp>

namespace orvelant {

namespace {

using command_arguments::optional;
using command_arguments::required;

std::expected<std::string, std::string> read_event_name(nlohmann::json const& value)
{
    auto name = json_reading::read_string(value);
    if (!name)
        return name;
    if (auto valid = validate_event_name(*name); !valid)
        return std::unexpected(std::move(valid.error()));
    return name;
}

std::expected<std::string, std::string> read_json_text(nlohmann::json const& value)
{
    return dump_json(value);
}

// The payload as JSON text; "null" stands for one the emitter left out.
auto const payload_argument = optional("payload", read_json_text);

void answer(CommandCall& call, std::expected<void, std::string> const& outcome)
{
    call.reply(outcome ? BridgeReply(ReplyJson { "null" }) : reply_error(outcome.error()));
}

AsyncArguments listen_command(PluginEnvironment const& environment)
{
    return [&events = environment.events, labels = environment.labels](CommandCall const& call) -> std::expected<MainThreadWork, std::string> {
        auto arguments = command_arguments::read(call, required("event", read_event_name), required("target", read_listener_target),
            required("handler", json_reading::read_u32));
        if (!arguments)
            return std::unexpected(std::move(arguments.error()));
        // The record reaches the page and the entry the registry on the main thread, so
        // that no emission there can get between the two.
        return [&events, labels, arguments = std::move(*arguments)](CommandCall const& call) -> std::optional<BridgeReply> {
            auto const& [event, target, handler] = arguments;
            // A new document committed while the call was on its way: the listener would
            // be the new page's without its asking (a close listener would hold every
            // close), so it is dropped, and the call with it; the page that asked is gone.
            if (auto current = labels(call.web_view); current && current->document != call.labels.document)
                return std::nullopt;
            auto id = events.listen(call.web_view, call.labels.web_view, event, target, handler);
            return id ? BridgeReply(ReplyJson { std::to_string(*id) }) : reply_error(id.error());
        };
    };
}

CommandHandler unlisten_command(EventChannel& events)
{
    return [&events](CommandCall call) {
        auto arguments = command_arguments::read(call, required("event", read_event_name), required("eventId", json_reading::read_u32));
        if (!arguments)
            return call.reply(reply_error(std::move(arguments.error())));
        auto const& [event, id] = *arguments;
        events.unlisten(event, id);
        call.reply(ReplyJson { "null" });
    };
}

CommandHandler emit_command(EventChannel& events)
{
    return [&events](CommandCall call) {
        auto arguments = command_arguments::read(call, required("event", read_event_name), payload_argument);
        if (!arguments)
            return call.reply(reply_error(std::move(arguments.error())));
        auto const& [event, payload] = *arguments;
        answer(call, events.emit_event(event, payload.value_or("null")));
    };
}

CommandHandler emit_to_command(EventChannel& events)
{
    return [&events](CommandCall call) {
        auto arguments = command_arguments::read(call, required("target", read_listener_target), required("event", read_event_name),
            payload_argument);
        if (!arguments)
            return call.reply(reply_error(std::move(arguments.error())));
        auto const& [target, event, payload] = *arguments;
        answer(call, events.emit_event_to(target, event, payload.value_or("null")));
    };
}

}

Plugin make_event_plugin(PluginEnvironment const& environment)
{
    auto const& async = environment.async;
    Plugin plugin { "event", {} };
    // Emissions carry the page's payload: they are read and delivered off the loop.
    plugin.commands.emplace("listen", async.on_main_thread(listen_command(environment)));
    plugin.commands.emplace("unlisten", async.on_worker(unlisten_command(environment.events)));
    plugin.commands.emplace("emit", async.on_worker(emit_command(environment.events)));
    plugin.commands.emplace("emit_to", async.on_worker(emit_to_command(environment.events)));
    return plugin;
}

}
