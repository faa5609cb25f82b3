#include "startup/application.h"

#include "bridge/bridge.h"
#include "bridge/bridge_page_events.h"
#include "bridge/window_manager_host.h"
#include "bridge/core_plugins.h"
#include "bridge/page_scripts.h"
#include "shell/desktop_identity.h"
#include "platform/main_thread.h"
#include "shell/handler_guard.h"
#include "platform/fatal.h"
#include "startup/menu_controller.h"
#include "startup/page_routes.h"

namespace orvelant {

Application::Application(ShellBuilder builder, AppContext context, Platform& platform, RunCallback callback)
    : m_builder(std::move(builder))
    , m_context(std::move(context))
    , m_platform(platform)
    , m_callback(std::move(callback))
{
}

Application::~Application() = default;

std::expected<int, RunError> Application::run()
{
    // The loop's own idea of its thread is the thread that made it, which proves nothing
    // when that was not the main thread as well.
    if (!on_process_main_thread() || !m_platform.loop().is_loop_thread())
        fatal_exit(loop_off_main_thread_message);

    m_platform.set_application_sink(*this);
    m_platform.set_desktop_identity(desktop_identity(m_context));
    m_windows = std::make_unique<WindowManager>(m_platform, m_context, *this);
    m_menus = std::make_unique<MenuController>(
        m_platform, *m_windows, *this, [this](WindowId id) { request_close(id); }, [this] { quit(); });
    m_bridge_host = std::make_unique<WindowManagerHost>(*m_windows, m_platform, *this, *m_menus);
    m_bridge = std::make_unique<Bridge>(*m_bridge_host, *m_context.authority, m_context.security, m_builder.invoke_key(), m_platform.os_name());
    for (auto& plugin : core_plugins({ *m_bridge, m_context }))
        m_bridge->plugins().add(std::move(plugin));
    m_windows->set_page_scripts([this](std::string const& window_label, WebViewOptions const& options) {
        return m_bridge->page_scripts({
            .window_label = window_label,
            .web_view_label = options.label,
            .use_https_scheme = options.use_https_scheme,
            .zoom_hotkeys_enabled = options.zoom_hotkeys_enabled,
        });
    });
    m_windows->set_routes([this](WindowId id, WebViewOptions const& options) { return page_routes(m_context, *m_bridge, id, options); });
    m_page_events = std::make_unique<BridgePageEvents>(*m_bridge);
    m_windows->set_page_events(*m_page_events);

    if (auto installed = m_menus->install_default_menu(m_context); !installed)
        return std::unexpected(RunError { RunFailure::Startup, installed.error() });

    // The backend reports launching as finished when the loop starts; ready follows.
    post([this] { on_ready(); });
    m_platform.loop().run();
    // No native callback runs any more: windows destroyed on the last turns can go.
    release_retired_windows();

    // What pages made for the whole run goes before the windows.
    m_bridge->resources().release_application();
    m_menus->release_window_menus();

    if (m_fatal)
        return std::unexpected(RunError { RunFailure::Fatal, *m_fatal });
    return m_exit_code.value_or(0);
}

void Application::post(std::function<void()> task)
{
    m_platform.loop().post([this, task = std::move(task)] {
        if (m_fatal || m_exit_delivered)
            return;
        guard_handler(*this, task);
    });
}

void Application::dispatch(RunEvent& event)
{
    if (!m_callback)
        return;
    // Native callbacks reach here through C code that cannot carry an exception: stop
    // the loop instead and report the error once it has returned.
    guard_handler(*this, [&] { m_callback(*this, event); });
}

void Application::on_ready()
{
    RunEvent ready { RunEventKind::Ready };
    dispatch(ready);
    std::expected<void, std::string> created;
    try {
        created = m_windows->create_configured_windows();
        if (created)
            created = m_builder.setup_hook()(*this);
    } catch (...) {
        created = std::unexpected(handled_exception_text());
    }
    if (!created)
        fail("Failed to setup app: " + created.error());
}

void Application::on_launched()
{
    // Launching finishes before the first loop event, so no window exists yet: each
    // window brings itself to the front as it is created.
    guard_handler(*this, [&] { m_platform.activate(); });
}

void Application::on_reopen(bool has_visible_windows)
{
    RunEvent reopen { RunEventKind::Reopen };
    reopen.has_visible_windows = has_visible_windows;
    dispatch(reopen);
}

void Application::on_termination_requested()
{
    // Asked to end from outside (a termination signal): as Quit, nothing can veto it.
    guard_handler(*this, [&] { quit(); });
}

void Application::request_exit(std::optional<int> code)
{
    post([this, code] { handle_exit_request(code); });
}

void Application::request_close(WindowId id)
{
    post([this, id] {
        if (auto* window = m_windows->find(id))
            window->request_close();
    });
}

void Application::handle_exit_request(std::optional<int> code)
{
    RunEvent event { RunEventKind::ExitRequested };
    event.exit_code = code;
    dispatch(event);
    if (!event.prevented())
        finish(code.value_or(0));
}

void Application::finish(int code)
{
    if (m_exit_delivered)
        return;
    m_exit_code = code;
    RunEvent exit { RunEventKind::Exit };
    dispatch(exit);
    m_exit_delivered = true;
    m_platform.loop().quit();
}

void Application::quit()
{
    finish(0);
}

void Application::fail(std::string message)
{
    if (m_fatal)
        return;
    m_fatal = std::move(message);
    m_platform.loop().quit();
}

bool Application::on_close_requested(ShellWindow& window)
{
    RunEvent event { RunEventKind::CloseRequested };
    event.window = window.id();
    dispatch(event);
    return event.prevented();
}

void Application::on_window_destroyed(WindowId id)
{
    auto removed = m_windows->remove(id);
    if (!removed)
        return;
    m_menus->window_gone(id);
    // The window and its native object are still on the native callback's stack. A
    // loop that has stopped drops the release turn; run() then releases them itself.
    bool release_posted = !m_retired_windows.empty();
    m_retired_windows.push_back(std::move(removed));
    if (!release_posted)
        m_platform.loop().post([this] { release_retired_windows(); });
    if (m_windows->empty())
        request_exit();
}

void Application::release_retired_windows()
{
    // Releasing one may destroy native children that report back into the list.
    auto retired = std::move(m_retired_windows);
    m_retired_windows.clear();
    retired.clear();
}

std::optional<std::filesystem::path> Application::downloads_dir()
{
    return m_platform.downloads_dir();
}

bool Application::on_main_thread() const
{
    return m_platform.loop().is_loop_thread();
}

}
