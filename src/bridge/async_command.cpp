#include "bridge/window_task.h"

#include "bridge/bridge.h"

#include <memory>

namespace orvelant {

namespace {

BridgeReply to_reply(WindowResult result)
{
    if (!result)
        return reply_error(std::move(result.error()));
    // Window titles are the one text here that comes from outside; they may not be UTF-8.
    return ReplyJson { result->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) };
}

}

CommandHandler window_task(Bridge& bridge, WindowArguments read)
{
    return [&runtime = bridge.runtime(), link = bridge.link(), read = std::move(read)](CommandCall call) {
        // Held by the tasks in turn; a call is answered once, by whichever holds it last.
        auto shared = std::make_shared<CommandCall>(std::move(call));
        runtime.spawn([&runtime, link, read, shared] {
            auto work = read(*shared);
            if (!work) {
                shared->reply(reply_error(std::move(work.error())));
                return;
            }
            // The host, and with it the bridge and its runtime, outlives every task the
            // link still runs.
            link->post([&runtime, shared, work = std::move(*work)](BridgeHost& host) {
                auto* windows = host.window_access();
                auto result = windows ? work(*windows, shared->web_view) : WindowResult(std::unexpected("window not found"));
                runtime.spawn([shared, result = std::move(result)]() mutable { shared->reply(to_reply(std::move(result))); });
            });
        });
    };
}

}
