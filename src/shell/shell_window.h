#pragma once

#include "platform/native_web_view.h"
#include "platform/native_window.h"
#include "platform/web_view_client.h"
#include "platform/web_view_options.h"
#include "platform/window_events.h"
#include "shell/handler_guard.h"
#include "shell/load_recovery.h"
#include "shell/loop_poster.h"
#include "shell/page_events.h"
#include "shell/script_queue.h"
#include "shell/web_view_routes.h"
#include "shell/window_event_producer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orvelant {

class ShellWindow;

// What a window needs from the application around it. A handler that throws is reported
// through fail() (HandlerFailureSink); scripts asked for off the main thread go through
// the loop (LoopPoster).
class ShellWindowDelegate : public HandlerFailureSink, public LoopPoster {
public:
    // The close-request pass, after the window's own hooks: the application's callback
    // sees the request and may prevent it. Returns true when the close is prevented.
    virtual bool on_close_requested(ShellWindow&) = 0;
    virtual void on_window_destroyed(WindowId) = 0;
    virtual std::optional<std::filesystem::path> downloads_dir() = 0;
};

// One window with the web view that fills it: the core side of both, answering their
// native events with the shell's policies. Every native event is guarded: whatever it
// throws fails the application instead of unwinding into the backend.
class ShellWindow final : public WindowEventSink, public WebViewClient {
public:
    // `events`: what the pages hear of this window.
    ShellWindow(WindowId, std::string label, ShellWindowDelegate&, PageEvents& events);
    ~ShellWindow() override;

    WindowId id() const { return m_id; }
    std::string const& label() const { return m_label; }
    NativeWindow* native_window() const { return m_window.get(); }
    NativeWebView* web_view() const { return m_web_view.get(); }
    WebViewOptions const& web_view_options() const { return m_web_view_options; }
    // Which document the web view shows: advanced at every commit.
    std::uint64_t document() const { return m_document; }

    void attach_window(std::unique_ptr<NativeWindow>);
    // Where the web view's scheme requests and script messages go: before the native web
    // view exists, which may ask at once.
    void route_web_view(WebViewRoutes routes) { m_routes = std::move(routes); }
    void attach_web_view(std::unique_ptr<NativeWebView>, WebViewOptions);

    // Runs the close-request protocol: the native close is already refused; a page that
    // listens for the close request holds it, every listener hears of it, the
    // application may hold it too, and otherwise the window closes now. Main thread.
    void request_close();
    // Closes at once, skipping the protocol.
    void destroy();

    // Any thread. Runs script in the page; before the first commit it waits in the
    // script queue. Off the main thread it is handed to the loop.
    void evaluate_script(std::string script);

    // WindowEventSink
    void on_resized(LogicalSize, double scale_factor) override;
    void on_moved(LogicalPosition, double scale_factor) override;
    void on_focus_changed(bool focused) override;
    void on_scale_factor_changed(double scale_factor, LogicalSize content) override;
    void on_theme_changed(Theme) override;
    void on_close_requested() override;
    void on_destroyed() override;

    // WebViewClient
    void on_scheme_request(std::string const& scheme, SchemeRequest, SchemeResponder) override;
    void on_script_message(std::string_view body, std::string const& page_url) override;
    NavigationDecision on_navigation_action(std::string const& url, bool download_requested) override;
    NavigationDecision on_navigation(NavigationAction const&) override;
    NavigationDecision on_navigation_response(std::string const& url, bool can_show_mime_type) override;
    std::optional<std::filesystem::path> on_download_destination(std::string const& source_url, std::string const& suggested_name) override;
    void on_download_failed(std::filesystem::path const& destination, std::string const& cause) override;
    bool on_new_window_request(std::string const& url) override;
    void on_page_load(PageLoadEvent, std::string const& url) override;
    void on_web_process_terminated() override;
    bool on_load_failed(LoadFailure const&) override;
    void on_network_changed(bool available) override;
    void on_retry_due() override;
    FileChooserRequest on_file_chooser(FileChooserRequest const& asked) override;
    PermissionDecision on_media_capture_request(std::string const& origin, MediaCapture) override;
    ScriptDialogAnswer on_script_dialog(ScriptDialogKind) override;
    bool on_file_drop(FileDropEvent const&) override;
    void on_navigation_button(NavigationButtonEvent const&) override;

private:
    // The shell's own window-event hook: hands the event to the pages.
    void forward_window_event(std::optional<WindowEventMessage> const&);
    // Turns a native window event into the page's event, while the window lives; called
    // from the backend, so guarded like every handler.
    void produce_window_event(std::function<std::optional<WindowEventMessage>(WindowEventProducer&)> const& make);
    void evaluate_now(std::string const& script);

    WindowId m_id;
    std::string m_label;
    ShellWindowDelegate& m_delegate;
    PageEvents& m_page_events;
    std::unique_ptr<NativeWindow> m_window;
    std::unique_ptr<NativeWebView> m_web_view;
    WebViewOptions m_web_view_options;
    WebViewRoutes m_routes;
    ScriptQueue m_script_queue;
    // Made with the web view: it knows the page the window starts at.
    std::optional<LoadRecovery> m_recovery;
    std::optional<WindowEventProducer> m_events;
    std::uint64_t m_document { 0 };
    bool m_destroyed { false };
    // Lets a script handed to the loop find this window, or learn that it has gone; both
    // happen on the main thread.
    std::shared_ptr<ShellWindow*> m_alive { std::make_shared<ShellWindow*>(this) };
};

}
