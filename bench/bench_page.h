#pragma once

#include "bridge/bridge.h"
#include "bridge/no_windows.h"
#include "platform/platform.h"

#include <memory>
#include <optional>
#include <string>

// What the benches that drive a real Bridge in a real web view share: the one web view's
// host and the window that shows it, labelled "main" both.
namespace orvelant::bench {

inline constexpr WebViewId bench_id = 1;

// The host of the one web view, on the backend's loop; no windows or menus to reach.
class BenchHost final : public BridgeHost, public LoopPoster {
public:
    explicit BenchHost(Platform& platform)
        : m_platform(platform)
    {
    }

    // Set while the web view exists.
    NativeWebView* view { nullptr };
    // This host as the bridge's way onto the loop; it outlives the bridge.
    std::shared_ptr<LoopPoster> poster() { return { std::shared_ptr<void>(), this }; }

    void post(std::function<void()> task) override { m_platform.loop().post(std::move(task)); }
    // Everything runs on the loop's thread.
    bool on_main_thread() const override { return true; }
    std::optional<WebViewLabels> labels(WebViewId) const override;
    bool evaluate_script(WebViewId, std::string script) override;
    WindowAccess& window_access() override { return m_nothing; }
    MenuHost& menus() override { return m_nothing; }

private:
    Platform& m_platform;
    NoWindows m_nothing;
};

// A 640 x 480 window titled `title` with the bridge's web view (blank, no data kept, the
// "shell" and "ipc" schemes and the "ipc" message handler), shown by `client`.
struct BenchWindow {
    std::unique_ptr<WindowEventSink> events;
    std::unique_ptr<NativeWindow> window;
    std::unique_ptr<NativeWebView> view;
};
// Says on standard error why, and gives nothing, when the backend refuses.
std::optional<BenchWindow> open_bench_window(Platform&, BenchHost&, Bridge&, WebViewClient&, std::string const& title);

}
