#pragma once

#include "bridge/window_access.h"
#include "platform/native_window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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

// What the bridge needs from the application around it.
class BridgeHost {
public:
    virtual ~BridgeHost() = default;

    // Any thread. Runs `task` on the main thread on a later turn of the loop; dropped
    // once the loop has ended.
    virtual void post(std::function<void()> task) = 0;
    // Any thread. Whether the caller is on the main thread.
    virtual bool on_main_thread() const = 0;

    // Main thread. The labels of web view `id` and of its window, and its current
    // document, while it exists.
    virtual std::optional<WebViewLabels> labels(WebViewId) const = 0;
    // Main thread. Runs `script` in the page of web view `id`, in the order scripts were
    // handed over; false when the web view is gone.
    virtual bool evaluate_script(WebViewId, std::string script) = 0;

    // Main thread. The windows, web views and displays commands act on.
    virtual WindowAccess& window_access() = 0;
    // Main thread. The application's menus.
    virtual MenuHost& menus() = 0;
};

// The host as answers reach it: a reply may come from a worker after the bridge and its
// host are gone, and must then find nothing rather than a destroyed object.
class HostLink : public std::enable_shared_from_this<HostLink> {
public:
    explicit HostLink(BridgeHost& host)
        : m_host(&host)
    {
    }

    // Held by shared_ptr only. Any thread. Runs `task` with the host on the main thread on
    // a later turn, if the
    // host is still there then; otherwise drops it.
    void post(std::function<void(BridgeHost&)> task);
    // Any thread. Runs `task` now when called on the main thread, else posts it.
    void run_on_main_thread(std::function<void(BridgeHost&)> task);
    // Main thread: the host is going.
    void sever();

private:
    std::mutex m_mutex;
    BridgeHost* m_host;
};

}
