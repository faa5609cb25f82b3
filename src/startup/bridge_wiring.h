#pragma once

#include "bridge/bridge.h"
#include "bridge/bridge_page_events.h"
#include "bridge/window_manager_host.h"

#include <memory>
#include <string>

namespace orvelant {

class LoopPoster;
class MenuHost;
class Platform;
class WindowManager;
struct AppContext;

// The bridge as start-up assembles it: its host over the window manager, the built-in
// plugins, and what every web view made from now on gets of it (its page scripts, its
// routes, the window events its pages hear). The window manager keeps using it for as
// long as it makes windows. Main thread.
class BridgeWiring {
public:
    BridgeWiring(WindowManager&, Platform&, std::shared_ptr<LoopPoster>, MenuHost&, AppContext const&, std::string invoke_key);

    Bridge& bridge() { return m_bridge; }

private:
    WindowManagerHost m_host;
    Bridge m_bridge;
    BridgePageEvents m_page_events;
};

}
