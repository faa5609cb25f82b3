#pragma once

#include "bridge/window_access.h"
#include "platform/native_window.h"
#include "shell/loop_poster.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orvelant {

class MenuHost;

struct WebViewLabels {
    std::string window;
    std::string web_view;
    // Which of the web view's documents was shown when the labels were read: a count
    // advanced at every commit. What a call does later, after a wait, is for the document
    // that made it only while this still matches.
    std::uint64_t document { 0 };
};

// What the bridge needs from the application around it. Main thread, all of it: the
// bridge reaches the main thread through the run's LoopPoster.
class BridgeHost {
public:
    virtual ~BridgeHost() = default;

    // The labels of web view `id` and of its window, and its current document, while it
    // exists.
    virtual std::optional<WebViewLabels> labels(WebViewId) const = 0;
    // Runs `script` in the page of web view `id`, in the order scripts were handed over;
    // false when the web view is gone.
    virtual bool evaluate_script(WebViewId, std::string script) = 0;

    // The windows, web views and displays commands act on.
    virtual WindowAccess& window_access() = 0;
    // The application's menus.
    virtual MenuHost& menus() = 0;
};

// Any thread. Runs `script` in web view `id`'s page on the main thread, in the order
// scripts were handed over: at once when called there (false when the web view is gone),
// otherwise on a later turn (true: whether the web view is still there is not known yet).
bool evaluate_in_page(LoopPoster&, BridgeHost&, WebViewId, std::string script);

}
