#include "bridge/bridge_host.h"

#include <memory>

namespace orvelant {

bool evaluate_in_page(LoopPoster& loop, BridgeHost& host, WebViewId id, std::string script)
{
    if (loop.on_main_thread())
        return host.evaluate_script(id, std::move(script));
    // Posted scripts keep the order this thread handed them over in. The task is copied
    // into the loop: the script is shared rather than copied with it.
    auto shared = std::make_shared<std::string>(std::move(script));
    loop.post([&host, id, shared] { host.evaluate_script(id, std::move(*shared)); });
    return true;
}

}
