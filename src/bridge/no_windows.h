#pragma once

#include "bridge/menu_host.h"
#include "bridge/window_access.h"

namespace orvelant {

// The windows and menus of a host that shows none (a bridge driven on its own): every
// lookup finds nothing and every menu change fails as for a window that has gone.
class NoWindows final : public WindowAccess, public MenuHost {
public:
    std::vector<WindowListing> windows() const override { return {}; }
    std::optional<WindowId> window_labelled(std::string_view) const override { return std::nullopt; }
    std::optional<WebViewId> web_view_labelled(std::string_view) const override { return std::nullopt; }
    NativeWindow* window(WindowId) const override { return nullptr; }
    NativeWebView* web_view(WebViewId) const override { return nullptr; }
    std::optional<std::string> window_label(WindowId) const override { return std::nullopt; }
    std::optional<std::string> web_view_label(WebViewId) const override { return std::nullopt; }
    std::vector<MonitorInfo> monitors() const override { return {}; }
    std::optional<std::size_t> primary_monitor() const override { return std::nullopt; }
    std::optional<PhysicalPoint> cursor_position() const override { return std::nullopt; }

    std::shared_ptr<MenuNode> replace_app_menu(std::shared_ptr<MenuNode>) override { return nullptr; }
    std::expected<std::shared_ptr<MenuNode>, std::string> replace_window_menu(WindowId, std::shared_ptr<MenuNode>) override
    {
        return std::unexpected("window not found");
    }
    std::expected<void, std::string> popup_menu(WindowId, std::shared_ptr<MenuNode>, std::optional<MenuPosition>) override
    {
        return std::unexpected("window not found");
    }
};

}
