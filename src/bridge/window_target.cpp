/*
 * Picks the window or web view a command acts on, the caller's own or one found by label, and
 * wraps window work as main-thread work whose result window_json turns into a reply.
 */
#include "bridge/window_target.h"

namespace orvelant {

namespace {

bool names_caller(std::optional<std::string> const& label)
{
    // An empty label means the caller, just as an absent one does.
    return !label || label->empty();
}

}

std::expected<WindowId, std::string> target_window(WindowAccess const& windows, WebViewId caller, std::optional<std::string> const& label)
{
    // A web view is named by the window holding it: the caller's id is its window's.
    auto id = names_caller(label) ? std::optional(caller) : windows.window_labelled(*label);
    if (!id || !windows.window(*id))
        return std::unexpected("window not found");
    return *id;
}

std::expected<WebViewId, std::string> target_web_view(WindowAccess const& windows, WebViewId caller, std::optional<std::string> const& label)
{
    auto id = names_caller(label) ? std::optional(caller) : windows.web_view_labelled(*label);
    if (!id || !windows.web_view(*id))
        return std::unexpected("webview not found");
    return *id;
}

MainThreadWork window_work(WindowAccess& windows, WindowWork work)
{
    // The windows are captured by reference, so they must outlive the returned work.
    return [&windows, work = std::move(work)](CommandCall const& call) -> std::optional<BridgeReply> {
        return window_json::reply(work(windows, call.web_view));
    };
}

}
