#include "shell/registry_window_access.h"

#include "platform/platform.h"
#include "shell/window_manager.h"

namespace orvelant {

RegistryWindowAccess::RegistryWindowAccess(WindowManager const& windows, Platform const& platform)
    : m_windows(windows)
    , m_platform(platform)
{
}

std::vector<WindowListing> RegistryWindowAccess::windows() const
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

std::optional<WindowId> RegistryWindowAccess::window_labelled(std::string_view label) const
{
    auto* window = m_windows.find_by_label(label);
    return window ? std::optional(window->id()) : std::nullopt;
}

std::optional<WebViewId> RegistryWindowAccess::web_view_labelled(std::string_view label) const
{
    auto* window = m_windows.find_by_web_view_label(label);
    return window && window->web_view() ? std::optional(window->id()) : std::nullopt;
}

NativeWindow* RegistryWindowAccess::window(WindowId id) const
{
    auto* window = m_windows.find(id);
    return window ? window->native_window() : nullptr;
}

NativeWebView* RegistryWindowAccess::web_view(WebViewId id) const
{
    auto* window = m_windows.find(id);
    return window ? window->web_view() : nullptr;
}

std::optional<std::string> RegistryWindowAccess::window_label(WindowId id) const
{
    auto* window = m_windows.find(id);
    return window ? std::optional(window->label()) : std::nullopt;
}

std::optional<std::string> RegistryWindowAccess::web_view_label(WebViewId id) const
{
    auto* window = m_windows.find(id);
    return window && window->web_view() ? std::optional(window->web_view_options().label) : std::nullopt;
}

std::vector<MonitorInfo> RegistryWindowAccess::monitors() const
{
    return m_platform.monitors();
}

std::optional<std::size_t> RegistryWindowAccess::primary_monitor() const
{
    return m_platform.primary_monitor();
}

std::optional<PhysicalPoint> RegistryWindowAccess::cursor_position() const
{
    return m_platform.cursor_position();
}

}
