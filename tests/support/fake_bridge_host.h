#pragma once

#include "bridge/bridge_host.h"
#include "bridge/no_windows.h"
#include "bridge/window_access.h"
#include "platform/headless/headless_platform.h"
#include "shell/handler_guard.h"
#include "shell/loop_poster.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace orvelant {
class Bridge;
}

namespace orvelant::testing_support {

// The bridge's host over headless windows, with no shell around them: each window it
// opens holds one web view of the same label (and the same id), whose "ipc" requests and
// script messages go straight to the bridge and whose commits the bridge hears of. Its
// way onto the loop is a run's poster over the headless loop; a handler that throws stops
// the loop and is kept as the failure. There are no menus (NoWindows). Main thread.
class FakeBridgeHost final : public BridgeHost, public WindowAccess, public HandlerFailureSink {
public:
    explicit FakeBridgeHost(headless::HeadlessPlatform&);
    ~FakeBridgeHost() override;

    std::shared_ptr<LoopPoster> poster() const { return m_poster; }
    // Where the pages' requests go; set before the first window opens, and the bridge
    // must stay until the host has ended.
    void serve(Bridge& bridge) { m_bridge = &bridge; }
    // Window `label` with its web view, showing `url`; nothing when the label is taken.
    headless::HeadlessWebView* open(std::string const& label, std::string const& url);
    // Window `id` and its web view go, and the bridge with them hears of it.
    void close(WindowId);
    // The run has ended: what is posted from now on is dropped, the windows close and the
    // bridge hears of it for the last time.
    void end();

    // HandlerFailureSink
    void fail(std::string message) override;
    std::optional<std::string> const& failure() const { return m_failure; }

    // BridgeHost
    std::optional<WebViewLabels> labels(WebViewId) const override;
    bool evaluate_script(WebViewId, std::string script) override;
    WindowAccess& window_access() override { return *this; }
    MenuHost& menus() override { return m_no_menus; }

    // WindowAccess
    std::vector<WindowListing> windows() const override;
    std::optional<WindowId> window_labelled(std::string_view label) const override;
    std::optional<WebViewId> web_view_labelled(std::string_view label) const override;
    NativeWindow* window(WindowId) const override;
    NativeWebView* web_view(WebViewId) const override;
    std::optional<std::string> window_label(WindowId) const override;
    std::optional<std::string> web_view_label(WebViewId) const override;
    std::vector<MonitorInfo> monitors() const override { return m_platform.monitors(); }
    std::optional<std::size_t> primary_monitor() const override { return m_platform.primary_monitor(); }
    std::optional<PhysicalPoint> cursor_position() const override { return m_platform.cursor_position(); }

private:
    class Page;
    Page* find(WindowId) const;

    headless::HeadlessPlatform& m_platform;
    std::shared_ptr<RunLoopPoster> m_poster;
    Bridge* m_bridge { nullptr };
    NoWindows m_no_menus;
    std::map<WindowId, std::unique_ptr<Page>> m_pages;
    WindowId m_next_id { 1 };
    std::optional<std::string> m_failure;
};

}
