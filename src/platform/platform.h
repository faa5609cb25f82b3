#pragma once

#include "platform/event_loop.h"
#include "platform/geometry.h"
#include "platform/native_web_view.h"
#include "platform/native_window.h"
#include "platform/web_view_client.h"
#include "platform/window_events.h"

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvelant {

struct AboutMetadata;
struct Menu;
struct WebViewOptions;
struct WindowOptions;
enum class PredefinedItemKind;

// Menu items the user activated. The core decides what each does.
class MenuActivationSink {
public:
    virtual ~MenuActivationSink() = default;
    // `window`: the focused (key) window, if any.
    virtual void on_menu_item(PredefinedItemKind, std::optional<WindowId> window) = 0;
};

// Application-level notifications of the window system.
class ApplicationEventSink {
public:
    virtual ~ApplicationEventSink() = default;
    // Launching has finished; the loop is about to handle its first event.
    virtual void on_launched() = 0;
    // The system asks the application to show itself again (dock icon, launcher).
    virtual void on_reopen(bool has_visible_windows) = 0;
};

// One backend: the window system and web engine of a platform. Main thread only unless
// a method says otherwise. A backend only translates; every decision is the core's.
class Platform {
public:
    virtual ~Platform() = default;

    // The operating-system name page scripts are told ("linux", "macos").
    virtual std::string_view os_name() const = 0;

    // The run loop; creating it is the backend's first step and must happen on the main
    // thread.
    virtual EventLoop& loop() = 0;

    virtual void set_application_sink(ApplicationEventSink&) = 0;

    virtual std::vector<MonitorInfo> monitors() const = 0;
    virtual std::optional<std::size_t> primary_monitor() const = 0;
    // The mouse pointer on the screen; nothing when the display has no pointer.
    virtual std::optional<PhysicalPoint> cursor_position() const = 0;

    // The user's folders: per-user application data and downloads (nothing when unknown).
    virtual std::optional<std::filesystem::path> user_data_dir() const = 0;
    virtual std::optional<std::filesystem::path> downloads_dir() const = 0;

    // Makes `menu` the application menu (a menu bar in every window where windows carry
    // menus). Item activations go to `sink`.
    virtual std::expected<void, std::string> install_menu(Menu const& menu, MenuActivationSink& sink) = 0;
    virtual void show_about(AboutMetadata const&) = 0;

    // Fails with the system's refusal; events of the window go to `sink`.
    virtual std::expected<std::unique_ptr<NativeWindow>, std::string> create_window(
        WindowId, WindowOptions const&, WindowEventSink& sink)
        = 0;
    // Creates the web view filling `window`, with its schemes, scripts and settings, and
    // starts loading WebViewOptions::url unless it is "about:blank". On failure nothing
    // is left attached to the window; the error is the cause.
    virtual std::expected<std::unique_ptr<NativeWebView>, std::string> create_web_view(
        NativeWindow& window, WebViewOptions const&, WebViewClient& client)
        = 0;

    // Brings the application to the front, even when another one is active.
    virtual void activate() = 0;
};

}
