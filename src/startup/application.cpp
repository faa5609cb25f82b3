#include "startup/application.h"

#include "platform/fatal.h"
#include "platform/main_thread.h"
#include "shell/desktop_identity.h"
#include "shell/handler_guard.h"
#include "startup/bridge_wiring.h"
#include "startup/menu_controller.h"

namespace orvelant {

Application::Application(ShellBuilder builder, AppContext context, Platform& platform, RunCallback callback)
    : m_builder(std::move(builder))
    , m_context(std::move(context))
    , m_platform(platform)
    , m_callback(std::move(callback))
    , m_poster(std::make_shared<RunLoopPoster>(platform.loop(), *this))
{
}

Application::~Application()
{
    m_poster->end();
}

std::expected<int, RunError> Application::run()
{
    // The loop's own idea of its thread is the thread that made it, which proves nothing
    // when that was not the main thread as well.
    if (!on_process_main_thread() || !m_platform.loop().is_loop_thread())
        fatal_exit(loop_off_main_thread_message);

    m_platform.set_application_sink(*this);
    m_platform.set_desktop_identity(desktop_identity(m_context));
    m_windows = std::make_unique<WindowManager>(m_platform, m_context, *this);
    m_retired_windows = std::make_unique<RetiredWindows>(*m_poster);
    m_menus = std::make_unique<MenuController>(
        m_platform, *m_windows, *this, [this](WindowId id) { request_close(id); }, [this] { quit(); });
    m_bridge = std::make_unique<BridgeWiring>(*m_windows, m_platform, m_poster, *m_menus, m_context, m_builder.invoke_key());

    if (auto installed = m_menus->install_default_menu(m_context); !installed)
        return std::unexpected(RunError { RunFailure::Startup, installed.error() });

    // The backend reports launching as finished when the loop starts; ready follows.
    post([this] { on_ready(); });
    m_platform.loop().run();
    m_poster->end();
    // No native callback runs any more: windows destroyed on the last turns can go.
    m_retired_windows->release();

    // What pages made for the whole run goes before the windows.
    m_bridge->bridge().resources().release_application();
    m_menus->release_window_menus();

    if (m_fatal)
        return std::unexpected(RunError { RunFailure::Fatal, *m_fatal });
    return m_exit_code.value_or(0);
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
    m_poster->end();
    m_platform.loop().quit();
}

void Application::fail(std::string message)
{
    if (m_fatal)
        return;
    m_fatal = std::move(message);
    m_poster->end();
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
    m_retired_windows->retire(std::move(removed));
    if (m_windows->empty())
        request_exit();
}

}
