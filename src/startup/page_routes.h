#pragma once

#include "platform/native_window.h"
#include "platform/web_view_options.h"
#include "shell/web_view_routes.h"

namespace orvelant {

class Bridge;
struct AppContext;

// What every web view of the product is bound to: the app scheme ("shell") to the
// bundle's assets for its window origin, the invoke scheme ("ipc") and the "ipc" message
// handler to the bridge. Both outlive every web view.
WebViewRoutes page_routes(AppContext const&, Bridge&, WindowId, WebViewOptions const&);

}
