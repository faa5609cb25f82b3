#include "shell/shell_window.h"

#include "bridge/page_scripts.h"
#include "shell/download_destination.h"
#include "shell/media_capture_policy.h"
#include "shell/writable_folder.h"

#include <iostream>

namespace orvelant {

ShellWindow::ShellWindow(WindowId id, std::string label, ShellWindowDelegate& delegate)
    : m_id(id)
    , m_label(std::move(label))
    , m_delegate(delegate)
    , m_script_queue([this](std::string const& script) {
        if (m_web_view)
            m_web_view->evaluate_script(script);
    })
{
}

ShellWindow::~ShellWindow() = default;

void ShellWindow::attach_window(std::unique_ptr<NativeWindow> window)
{
    m_window = std::move(window);
}

void ShellWindow::attach_web_view(std::unique_ptr<NativeWebView> web_view, WebViewOptions options)
{
    m_web_view = std::move(web_view);
    m_web_view_options = std::move(options);
}

void ShellWindow::request_close()
{
    if (m_destroyed)
        return;
    // Pages cannot listen for close requests yet, so only the application may hold one.
    if (!m_delegate.on_close_requested(*this))
        destroy();
}

void ShellWindow::destroy()
{
    if (m_destroyed || !m_window)
        return;
    // The native window reports on_destroyed from inside destroy().
    m_window->destroy();
}

SchemeResponse ShellWindow::answer_app_scheme(SchemeRequest const& request) const
{
    if (!m_app_scheme)
        return { 500, { { "Content-Type", "text/plain" } }, "asset not found: index.html" };
    return m_app_scheme(request);
}

void ShellWindow::evaluate_script(std::string script)
{
    m_script_queue.evaluate(std::move(script));
}

void ShellWindow::on_resized(PhysicalSize) { }
void ShellWindow::on_moved(PhysicalPosition) { }
void ShellWindow::on_focus_changed(bool) { }
void ShellWindow::on_scale_factor_changed(double, PhysicalSize) { }
void ShellWindow::on_theme_changed(SystemTheme) { }

void ShellWindow::on_close_requested()
{
    request_close();
}

void ShellWindow::on_destroyed()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_delegate.on_window_destroyed(m_id);
}

void ShellWindow::on_scheme_request(std::string const& scheme, SchemeRequest request, SchemeResponder responder)
{
    m_delegate.on_scheme_request(*this, scheme, std::move(request), std::move(responder));
}

void ShellWindow::on_script_message(std::string const& body, std::string const& page_url)
{
    m_delegate.on_script_message(*this, body, page_url);
}

NavigationDecision ShellWindow::on_navigation_action(std::string const&, bool download_requested)
{
    // Every navigation stays in place; a download action becomes a download because a
    // download-start rule is always in force.
    return download_requested ? NavigationDecision::Download : NavigationDecision::Allow;
}

NavigationDecision ShellWindow::on_navigation_response(std::string const&, bool can_show_mime_type)
{
    return can_show_mime_type ? NavigationDecision::Allow : NavigationDecision::Download;
}

std::optional<std::filesystem::path> ShellWindow::on_download_destination(std::string const&, std::string const& suggested_name)
{
    auto base = downloads_base_folder(download_folder_candidates(m_delegate.downloads_dir()), ensure_writable_folder);
    if (!base) {
        std::cerr << download_failure_line(safe_download_name(suggested_name), base.error()) << std::endl;
        return std::nullopt;
    }
    return choose_download_destination(*base, suggested_name, path_exists_on_disk);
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
    if (event == PageLoadEvent::Started)
        m_script_queue.flush_on_commit();
}

void ShellWindow::on_web_process_terminated()
{
    if (m_web_view && !m_destroyed)
        m_web_view->reload();
}

FileChooserRequest ShellWindow::on_file_chooser(FileChooserRequest const& asked)
{
    return asked;
}

PermissionDecision ShellWindow::on_media_capture_request(std::string const& origin, MediaCapture)
{
    return media_capture_allowed(origin, m_web_view_options.url) ? PermissionDecision::Grant : PermissionDecision::Deny;
}

ScriptDialogAnswer ShellWindow::on_script_dialog(ScriptDialogKind kind)
{
    // Navigation is always allowed in place, and a dismissed before-unload question would
    // keep the user on a guarded page for good: leave it.
    if (kind == ScriptDialogKind::BeforeUnloadConfirm)
        return ScriptDialogAnswer::Confirm;
    return ScriptDialogAnswer::Dismiss;
}

bool ShellWindow::on_file_drop(FileDropEvent const&)
{
    return m_web_view_options.drag_drop_enabled;
}

void ShellWindow::on_navigation_button(NavigationButtonEvent const& event)
{
    evaluate_script(navigation_button_script(event));
}

}
