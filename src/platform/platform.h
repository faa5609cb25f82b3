#pragma once

#include "platform/event_loop.h"
#include "platform/geometry.h"
#include "platform/native_web_view.h"
#include "platform/native_window.h"
#include "platform/web_view_client.h"
#include "platform/window_events.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvelant {

struct AboutMetadata;
class MenuNode;
struct WebViewOptions;
struct WindowOptions;

// Menu items the user activated. Backends only report the click; the core decides what
// the node does, predefined items included.
class MenuActivationSink {
public:
    virtual ~MenuActivationSink() = default;
    // A click on `node` in a menu on show. `window`: the focused (key) window, if any.
    virtual void on_menu_node(MenuNode& node, std::optional<WindowId> window) = 0;
};

// Application-level notifications of the window system.
class ApplicationEventSink {
public:
    virtual ~ApplicationEventSink() = default;
    // Launching has finished; the loop is about to handle its first event.
    virtual void on_launched() = 0;
    // The system asks the application to show itself again (dock icon, launcher).
    virtual void on_reopen(bool has_visible_windows) = 0;
    // The system asks the application to end (a termination signal: SIGTERM, SIGINT,
    // SIGHUP on Unix). Reported on the loop thread, between events.
    virtual void on_termination_requested() = 0;
};

// How the desktop knows the application. Launchers, task bars and window switchers match
// a window to its launcher entry by the program name (X11 WM_CLASS, Wayland application
// id); people see the display name; a window that brings no icon of its own (dialogs
// included) shows the icon.
struct DesktopIdentity {
    std::string program_name;
    std::string display_name;
    // Square RGBA pixels, 8 bits a channel, rows top to bottom; borrowed.
    std::span<std::uint8_t const> icon_rgba;
    std::uint32_t icon_side { 0 };
};

// Who runs a launch: this process, or the application's process already running in the
// user's session, which took the launch over.
enum class LaunchClaim : std::uint8_t { ThisProcess, HandedOver };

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

    // Application notifications, termination signals among them, go to the sink from
    // now on; it must outlive the platform's loop runs.
    virtual void set_application_sink(ApplicationEventSink&) = 0;
    // Before the loop runs. Makes this process the one instance of `application_id` in the
    // user's session; when a process of it runs there already, asks that one to show
    // itself (passing on this launch's activation token) and answers HandedOver, and the
    // caller ends without a window. Later launches then reach on_reopen() of the
    // application sink. Where the platform knows no session, this process runs.
    virtual LaunchClaim claim_launch(std::string const& application_id)
    {
        (void)application_id;
        return LaunchClaim::ThisProcess;
    }
    // Before the first window: windows take the identity when they are created.
    virtual void set_desktop_identity(DesktopIdentity const&) = 0;

    virtual std::vector<MonitorInfo> monitors() const = 0;
    virtual std::optional<std::size_t> primary_monitor() const = 0;
    // The mouse pointer on the screen; nothing when the display has no pointer.
    virtual std::optional<PhysicalPoint> cursor_position() const = 0;

    // The user's folders: per-user application data, caches and downloads (nothing when
    // unknown).
    virtual std::optional<std::filesystem::path> user_data_dir() const = 0;
    virtual std::optional<std::filesystem::path> user_cache_dir() const = 0;
    virtual std::optional<std::filesystem::path> downloads_dir() const = 0;

    // Makes `menu` (a node of kind Menu) the application menu: a menu bar in every window
    // that has no menu of its own, where windows carry menus. The rendering follows the
    // node's changes. Item activations go to `sink`, also those of window and context
    // menus shown later.
    virtual std::expected<void, std::string> set_app_menu(std::shared_ptr<MenuNode> menu, MenuActivationSink& sink) = 0;
    // Gives `window` a menu of its own in place of the application menu; nothing puts the
    // application menu back.
    virtual void set_window_menu(NativeWindow& window, std::shared_ptr<MenuNode> menu) = 0;
    // Shows `menu` as a context menu of `window` at `at` (logical points from the content's
    // top-left corner), or at the pointer.
    virtual void popup_menu(NativeWindow& window, std::shared_ptr<MenuNode> menu, std::optional<LogicalPosition> at) = 0;
    virtual void show_about(AboutMetadata const&) = 0;

    // What will surround the content of a window made from these options, as far as the
    // window system tells before the window exists; zeros where it does not.
    virtual FrameExtents frame_extents(WindowOptions const&) const { return {}; }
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
