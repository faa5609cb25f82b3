#include "shell/shell_window.h"

#include "config/product_identity.h"
#include "shell/desktop_links.h"
#include "shell/download_destination.h"
#include "shell/media_capture_policy.h"
#include "shell/writable_folder.h"

#include <iostream>

namespace orvelant {

ShellWindow::ShellWindow(WindowId id, std::string label, ShellWindowDelegate& delegate, PageEvents& events)
    : m_id(id)
    , m_label(std::move(label))
    , m_delegate(delegate)
    , m_page_events(events)
    , m_script_queue([this](std::string const& script) { evaluate_now(script); })
{
}

ShellWindow::~ShellWindow() = default;

void ShellWindow::attach_window(std::unique_ptr<NativeWindow> window)
{
    m_window = std::move(window);
    if (m_window)
        m_events.emplace(m_window->scale_factor());
}

void ShellWindow::attach_web_view(std::unique_ptr<NativeWebView> web_view, WebViewOptions options)
{
    m_web_view = std::move(web_view);
    m_web_view_options = std::move(options);
    m_recovery.emplace(product_identity::product_name, m_web_view_options.url);
}

void ShellWindow::request_close()
{
    if (m_destroyed)
        return;
    // One pass, one signal: a hold by the page or by the application keeps the window
    // for this request only.
    bool prevented = m_page_events.page_holds_close(m_label);
    if (m_events)
        forward_window_event(m_events->close_requested());
    if (m_delegate.on_close_requested(*this))
        prevented = true;
    if (!prevented)
        destroy();
}

void ShellWindow::destroy()
{
    if (m_destroyed || !m_window)
        return;
    // The native window reports on_destroyed from inside destroy().
    m_window->destroy();
}

void ShellWindow::evaluate_script(std::string script)
{
    // The page of a window being destroyed runs nothing more.
    if (m_destroyed)
        return;
    m_script_queue.evaluate(std::move(script));
}

void ShellWindow::evaluate_now(std::string const& script)
{
    if (m_delegate.on_main_thread()) {
        if (m_web_view)
            m_web_view->evaluate_script(script);
        return;
    }
    // The web view belongs to the main thread, and the window may be gone by the time
    // the loop gets there.
    m_delegate.post([alive = std::weak_ptr<ShellWindow*>(m_alive), script] {
        if (auto window = alive.lock(); window && (*window)->m_web_view)
            (*window)->m_web_view->evaluate_script(script);
    });
}

void ShellWindow::forward_window_event(std::optional<WindowEventMessage> const& message)
{
    if (message)
        m_page_events.window_event(m_label, *message);
}

void ShellWindow::produce_window_event(std::function<std::optional<WindowEventMessage>(WindowEventProducer&)> const& make)
{
    if (m_events && !m_destroyed)
        guard_handler(m_delegate, [&] { forward_window_event(make(*m_events)); });
}

void ShellWindow::on_resized(LogicalSize content, double scale_factor)
{
    produce_window_event([&](WindowEventProducer& events) { return events.resized(content, scale_factor); });
}

void ShellWindow::on_moved(LogicalPosition frame, double scale_factor)
{
    produce_window_event([&](WindowEventProducer& events) { return events.moved(frame, scale_factor); });
}

void ShellWindow::on_focus_changed(bool focused)
{
    produce_window_event([&](WindowEventProducer& events) { return events.focus_changed(focused); });
}

void ShellWindow::on_scale_factor_changed(double scale_factor, LogicalSize content)
{
    produce_window_event([&](WindowEventProducer& events) { return events.scale_factor_changed(scale_factor, content); });
}

void ShellWindow::on_theme_changed(Theme theme)
{
    produce_window_event([&](WindowEventProducer& events) { return events.theme_changed(theme); });
}

void ShellWindow::on_close_requested()
{
    guard_handler(m_delegate, [&] { request_close(); });
}

void ShellWindow::on_destroyed()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    // Its own page is going with it; listeners elsewhere still hear of it.
    guard_handler(m_delegate, [&] {
        m_page_events.web_view_gone(m_id, m_web_view_options.label);
        if (m_events)
            forward_window_event(m_events->destroyed());
    });
    guard_handler(m_delegate, [&] { m_delegate.on_window_destroyed(m_id); });
}

void ShellWindow::on_scheme_request(std::string const& scheme, SchemeRequest request, SchemeResponder responder)
{
    guard_handler(m_delegate, [&] {
        if (auto const* route = m_routes.scheme(scheme))
            (*route)(std::move(request), std::move(responder));
    });
}

void ShellWindow::on_script_message(std::string_view body, std::string const& page_url)
{
    guard_handler(m_delegate, [&] {
        if (m_routes.messages)
            m_routes.messages(body, page_url);
    });
}

NavigationDecision ShellWindow::on_navigation_action(std::string const&, bool download_requested)
{
    // Every navigation stays in place; a download action becomes a download because a
    // download-start rule is always in force.
    return download_requested ? NavigationDecision::Download : NavigationDecision::Allow;
}

NavigationDecision ShellWindow::on_navigation(NavigationAction const& action)
{
    return guard_handler(m_delegate, NavigationDecision::Cancel, [&] {
        if (!belongs_to_desktop(action.url))
            return on_navigation_action(action.url, action.download_requested);
        // The page stays; only a link the user chose reaches the desktop, so that a page
        // cannot start programs by itself.
        if (action.user_gesture && m_web_view)
            m_web_view->open_externally(action.url);
        return NavigationDecision::Cancel;
    });
}

NavigationDecision ShellWindow::on_navigation_response(std::string const&, bool can_show_mime_type)
{
    return can_show_mime_type ? NavigationDecision::Allow : NavigationDecision::Download;
}

std::optional<std::filesystem::path> ShellWindow::on_download_destination(std::string const&, std::string const& suggested_name)
{
    // No destination cancels the download.
    return guard_handler(m_delegate, std::optional<std::filesystem::path> {}, [&]() -> std::optional<std::filesystem::path> {
        auto base = downloads_base_folder(download_folder_candidates(m_delegate.downloads_dir()), ensure_writable_folder);
        if (!base) {
            std::cerr << download_failure_line(safe_download_name(suggested_name), base.error()) << std::endl;
            return std::nullopt;
        }
        return choose_download_destination(*base, suggested_name, path_exists_on_disk);
    });
}

void ShellWindow::on_download_failed(std::filesystem::path const& destination, std::string const& cause)
{
    std::cerr << download_failure_line(destination.string(), cause) << std::endl;
}

bool ShellWindow::on_new_window_request(std::string const&)
{
    return false;
}

void ShellWindow::on_page_load(PageLoadEvent event, std::string const&)
{
    if (event != PageLoadEvent::Started)
        return;
    ++m_document;
    guard_handler(m_delegate, [&] {
        if (m_recovery && m_web_view)
            m_recovery->committed(*m_web_view);
        m_script_queue.flush_on_commit();
        // Nothing of the last document outlives it: what it made, what it listened for
        // (which would otherwise hold this window's close for a page that no longer asks).
        m_page_events.page_committed(m_id, m_web_view_options.label);
    });
}

void ShellWindow::on_web_process_terminated()
{
    if (!m_web_view || !m_recovery || m_destroyed)
        return;
    guard_handler(m_delegate,
        [&] { m_recovery->web_process_terminated(*m_web_view, LoadRecovery::Clock::now()); });
}

bool ShellWindow::on_load_failed(LoadFailure const& failure)
{
    if (!m_web_view || !m_recovery || m_destroyed)
        return false;
    return guard_handler(m_delegate, false, [&] { return m_recovery->load_failed(*m_web_view, failure); });
}

void ShellWindow::on_network_changed(bool available)
{
    if (m_web_view && m_recovery && !m_destroyed)
        guard_handler(m_delegate, [&] { m_recovery->network_changed(*m_web_view, available); });
}

void ShellWindow::on_retry_due()
{
    if (m_web_view && m_recovery && !m_destroyed)
        guard_handler(m_delegate, [&] { m_recovery->retry_due(*m_web_view); });
}

FileChooserRequest ShellWindow::on_file_chooser(FileChooserRequest const& asked)
{
    return asked;
}

PermissionDecision ShellWindow::on_media_capture_request(std::string const& origin, MediaCapture)
{
    return guard_handler(m_delegate, PermissionDecision::Deny, [&] {
        return media_capture_allowed(origin, m_web_view_options.url) ? PermissionDecision::Grant : PermissionDecision::Deny;
    });
}

ScriptDialogAnswer ShellWindow::on_script_dialog(ScriptDialogKind kind)
{
    // Navigation is always allowed in place, and a dismissed before-unload question would
    // keep the user on a guarded page for good: leave it.
    if (kind == ScriptDialogKind::BeforeUnloadConfirm)
        return ScriptDialogAnswer::Confirm;
    return ScriptDialogAnswer::Dismiss;
}

bool ShellWindow::on_file_drop(FileDropEvent const& event)
{
    if (!m_web_view_options.drag_drop_enabled)
        return false;
    produce_window_event([&](WindowEventProducer& events) { return events.file_drop(event); });
    return true;
}

void ShellWindow::on_navigation_button(NavigationButtonEvent const& event)
{
    guard_handler(m_delegate, [&] { m_page_events.navigation_button(m_id, event); });
}

}
