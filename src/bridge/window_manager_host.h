#pragma once

#include "bridge/bridge_host.h"
#include "bridge/window_access.h"

namespace orvelant {

class MenuHost;
class Platform;
class WindowManager;

// The bridge's host over the window manager: web views named by their window, their
// labels and scripts, and commands' view of the windows and of the displays the platform
// reports. Main thread.
class WindowManagerHost final : public BridgeHost, public WindowAccess {
public:
    WindowManagerHost(WindowManager&, Platform const&, MenuHost&);

    // BridgeHost
    std::optional<WebViewLabels> labels(WebViewId) const override;
    bool evaluate_script(WebViewId, std::string script) override;
    WindowAccess& window_access() override { return *this; }
    MenuHost& menus() override { return m_menus; }

    // WindowAccess
    std::vector<WindowListing> windows() const override;
    std::optional<WindowId> window_labelled(std::string_view label) const override;
    std::optional<WebViewId> web_view_labelled(std::string_view label) const override;
    NativeWindow* window(WindowId) const override;
    NativeWebView* web_view(WebViewId) const override;
    std::optional<std::string> window_label(WindowId) const override;
    std::optional<std::string> web_view_label(WebViewId) const override;
    std::vector<MonitorInfo> monitors() const override;
    std::optional<std::size_t> primary_monitor() const override;
    std::optional<PhysicalPoint> cursor_position() const override;

private:
    WindowManager& m_windows;
    Platform const& m_platform;
    MenuHost& m_menus;
};

}
