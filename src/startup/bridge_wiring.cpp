#include "startup/bridge_wiring.h"

#include "assets/app_context.h"
#include "bridge/core_plugins.h"
#include "bridge/page_scripts.h"
#include "shell/window_manager.h"
#include "startup/page_routes.h"

namespace orvelant {

BridgeWiring::BridgeWiring(
    WindowManager& windows, Platform& platform, std::shared_ptr<LoopPoster> loop, MenuHost& menus, AppContext const& context, std::string invoke_key)
    : m_host(windows, platform, menus)
    , m_bridge(m_host, std::move(loop), *context.authority, context.security, std::move(invoke_key), platform.os_name())
    , m_page_events(m_bridge)
{
    for (auto& plugin : core_plugins({ m_bridge, context }))
        m_bridge.plugins().add(std::move(plugin));
    windows.set_page_scripts([this](std::string const& window_label, WebViewOptions const& options) {
        return m_bridge.page_scripts({
            .window_label = window_label,
            .web_view_label = options.label,
            .use_https_scheme = options.use_https_scheme,
            .zoom_hotkeys_enabled = options.zoom_hotkeys_enabled,
        });
    });
    windows.set_routes([this, &context](WindowId id, WebViewOptions const& options) { return page_routes(context, m_bridge, id, options); });
    windows.set_page_events(m_page_events);
}

}
