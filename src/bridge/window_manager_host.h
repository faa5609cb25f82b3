#pragma once

#include "bridge/window_access.h"

namespace orvelant {

class Platform;
class WindowManager;

// Commands' view of the windows: the window and web-view registries, and the displays
// the platform reports. Main thread only.
class RegistryWindowAccess final : public WindowAccess {
public:
    RegistryWindowAccess(WindowManager const&, Platform const&);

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
    WindowManager const& m_windows;
    Platform const& m_platform;
};

}
