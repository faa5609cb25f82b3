#include "bridge/window_manager_host.h"

#include "platform/platform.h"
#include "shell/window_manager.h"

namespace orvelant {

WindowManagerHost::WindowManagerHost(WindowManager& windows, Platform const& platform, MenuHost& menus)
    : m_windows(windows)
    , m_platform(platform)
    , m_menus(menus)
{
}

std::optional<WebViewLabels> WindowManagerHost::labels(WebViewId id) const
{
    auto* window = m_windows.find(id);
    if (!window || !window->web_view())
        return std::nullopt;
    return WebViewLabels { window->label(), window->web_view_options().label, window->document() };
}

bool WindowManagerHost::evaluate_script(WebViewId id, std::string script)
{
    auto* window = m_windows.find(id);
    if (!window || !window->web_view())
        return false;
    window->evaluate_script(std::move(script));
    return true;
}

std::vector<WindowListing> WindowManagerHost::windows() const
{
    std::vector<WindowListing> listings;
    // Ids grow with each window, so their order is the order of creation.
    for (auto id : m_windows.window_ids()) {
        auto* window = m_windows.find(id);
        if (!window)
            continue;
        WindowListing listing { id, window->label(), std::nullopt };
        if (window->web_view())
            listing.web_view_label = window->web_view_options().label;
        listings.push_back(std::move(listing));
    }
    return listings;
}

std::optional<WindowId> WindowManagerHost::window_labelled(std::string_view label) const
{
    auto* window = m_windows.find_by_label(label);
    return window ? std::optional(window->id()) : std::nullopt;
}

std::optional<WebViewId> WindowManagerHost::web_view_labelled(std::string_view label) const
{
    auto* window = m_windows.find_by_web_view_label(label);
    return window && window->web_view() ? std::optional(window->id()) : std::nullopt;
}

NativeWindow* WindowManagerHost::window(WindowId id) const
{
    auto* window = m_windows.find(id);
    return window ? window->native_window() : nullptr;
}

NativeWebView* WindowManagerHost::web_view(WebViewId id) const
{
    auto* window = m_windows.find(id);
    return window ? window->web_view() : nullptr;
}

std::optional<std::string> WindowManagerHost::window_label(WindowId id) const
{
    auto* window = m_windows.find(id);
    return window ? std::optional(window->label()) : std::nullopt;
}

std::optional<std::string> WindowManagerHost::web_view_label(WebViewId id) const
{
    auto* window = m_windows.find(id);
    return window && window->web_view() ? std::optional(window->web_view_options().label) : std::nullopt;
}

std::vector<MonitorInfo> WindowManagerHost::monitors() const
{
    return m_platform.monitors();
}

std::optional<std::size_t> WindowManagerHost::primary_monitor() const
{
    return m_platform.primary_monitor();
}

std::optional<PhysicalPoint> WindowManagerHost::cursor_position() const
{
    return m_platform.cursor_position();
}

}
