#pragma once

#include "bridge/window_access.h"

#include <expected>
#include <optional>
#include <string>

namespace orvelant {

// The window a window command acts on: the one holding the calling web view when `label`
// is absent or empty, otherwise the one with that label; "window not found" when it does
// not exist (any more). Main thread.
std::expected<WindowId, std::string> target_window(WindowAccess const&, WebViewId caller, std::optional<std::string> const& label);

// The same rule for web views, with "webview not found".
std::expected<WebViewId, std::string> target_web_view(WindowAccess const&, WebViewId caller, std::optional<std::string> const& label);

}
