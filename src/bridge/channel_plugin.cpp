#include "bridge/channel_plugin.h"

#include "bridge/header_values.h"
#include "bridge/ipc_request.h"

namespace orvelant {

Plugin make_channel_plugin(ChannelDataQueue& queue)
{
    Plugin plugin { "__SHELL_CHANNEL__", {} };
    plugin.commands.emplace("fetch", [&queue](CommandCall call) {
        auto const* header = call.request.header(channel_id_header);
        auto id = header && is_visible_ascii(*header) ? parse_u32_decimal(*header) : std::nullopt;
        if (!id) {
            call.reply(reply_error("missing channel id header"));
            return;
        }
        auto payload = queue.take(call.web_view, *id);
        if (!payload) {
            call.reply(reply_error("data not found"));
            return;
        }
        std::visit([&](auto& data) { call.reply(std::move(data)); }, *payload);
    });
    return plugin;
}

}
