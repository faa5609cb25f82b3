#pragma once

#include "bridge/async_command.h"
#include "bridge/window_access.h"
#include "bridge/window_json.h"

#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace orvelant {

// The window a window command acts on: the one holding the calling web view when `label`
// is absent or empty, otherwise the one with that label; "window not found" when it does
// not exist (any more). Main thread.
std::expected<WindowId, std::string> target_window(WindowAccess const&, WebViewId caller, std::optional<std::string> const& label);

// The same rule for web views, with "webview not found".
std::expected<WebViewId, std::string> target_web_view(WindowAccess const&, WebViewId caller, std::optional<std::string> const& label);

// A window or web-view command's work with the windows as they are on its turn, and the
// calling web view.
using WindowWork = std::function<window_json::Result(WindowAccess&, WebViewId caller)>;
// That work as the main-thread work of an asynchronous command.
MainThreadWork window_work(WindowAccess&, WindowWork);

}
