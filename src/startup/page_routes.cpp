#include "startup/page_routes.h"

#include "assets/app_scheme_handler.h"
#include "config/url_origin.h"
#include "bridge/bridge.h"
#include "assets/app_context.h"

namespace orvelant {

WebViewRoutes page_routes(AppContext const& context, Bridge& bridge, WindowId id, WebViewOptions const& options)
{
    // The context outlives every window: the handler borrows its policy.
    std::shared_ptr<SecurityPolicy const> policy(std::shared_ptr<void> {}, &context.security);
    AppSchemeHandler assets(context.assets, std::move(policy), window_origin_of(options.url));

    WebViewRoutes routes;
    routes.schemes.emplace_back("shell", [assets = std::move(assets)](SchemeRequest request, SchemeResponder responder) {
        responder.respond(assets.handle(request));
    });
    routes.schemes.emplace_back("ipc", [&bridge, id](SchemeRequest request, SchemeResponder responder) {
        bridge.handle_ipc_request(id, std::move(request), std::move(responder));
    });
    routes.message_handler = "ipc";
    routes.messages = [&bridge, id](std::string_view body, std::string const& page_url) { bridge.handle_script_message(id, body, page_url); };
    return routes;
}

}
