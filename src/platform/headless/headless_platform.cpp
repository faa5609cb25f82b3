#include "platform/headless/headless_platform.h"

#include "platform/units.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvelant::headless {

HeadlessLoop::HeadlessLoop()
    : m_thread(std::this_thread::get_id())
{
}

void HeadlessLoop::run()
{
    if (auto hook = std::exchange(m_first_run, {}))
        hook();
    while (true) {
        std::function<void()> next;
        bool queue_empty = false;
        {
            std::lock_guard lock(m_mutex);
            if (m_quit)
                return;
            queue_empty = m_tasks.empty();
        }
        // What a worker posts while the hook waits is looked at before any user action.
        if (queue_empty && m_idle && m_idle())
            continue;
        {
            std::unique_lock lock(m_mutex);
            if (m_quit) {
                auto dropped = std::move(m_tasks);
                m_tasks.clear();
                lock.unlock();
                return;
            }
            if (!m_tasks.empty()) {
                next = std::move(m_tasks.front());
                m_tasks.pop_front();
            } else if (!m_user_actions.empty()) {
                next = std::move(m_user_actions.front());
                m_user_actions.pop_front();
            } else {
                m_stalled = true;
                return;
            }
        }
        next();
    }
}

void HeadlessLoop::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_quit)
            return;
        m_tasks.push_back(std::move(task));
        ++m_posted_count;
    }
    m_posted.notify_all();
}

void HeadlessLoop::quit()
{
    std::lock_guard lock(m_mutex);
    m_quit = true;
}

std::size_t HeadlessLoop::posted_count()
{
    std::lock_guard lock(m_mutex);
    return m_posted_count;
}

void HeadlessLoop::wait_until_posted(std::size_t count)
{
    std::unique_lock lock(m_mutex);
    m_posted.wait(lock, [&] { return m_posted_count >= count || m_quit; });
}

bool HeadlessLoop::is_loop_thread() const
{
    return std::this_thread::get_id() == m_thread;
}

void HeadlessLoop::add_user_action(std::function<void()> action)
{
    std::lock_guard lock(m_mutex);
    m_user_actions.push_back(std::move(action));
}

HeadlessWindow::HeadlessWindow(HeadlessPlatform& platform, WindowId id, WindowOptions const& options, WindowEventSink& sink, double scale_factor)
    : m_platform(platform)
    , m_id(id)
    , m_options(options)
    , m_sink(sink)
    , m_title(options.title)
    , m_scale_factor(scale_factor)
    , m_inner_size(to_physical(options.inner_size, scale_factor))
    , m_position(options.position ? to_physical(*options.position, scale_factor) : PhysicalPosition {})
    , m_visible(options.visible)
    , m_maximized(options.maximized)
    , m_fullscreen(options.fullscreen)
    , m_focused(options.visible && options.focus && options.focusable)
    , m_theme(options.theme.value_or(Theme::Light))
{
}

HeadlessWindow::~HeadlessWindow()
{
    m_platform.forget(this);
}

void HeadlessWindow::destroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_visible = false;
    HeadlessPlatform::NativeCallback running(m_platform, this);
    m_sink.on_destroyed();
}

void HeadlessWindow::press_close()
{
    HeadlessPlatform::NativeCallback running(m_platform, this);
    m_sink.on_close_requested();
}

HeadlessWebView::HeadlessWebView(HeadlessPlatform& platform, NativeWindow& window, WebViewOptions const& options, WebViewClient& client)
    : m_platform(platform)
    , m_window(window)
    , m_options(options)
    , m_client(client)
{
    if (options.url != "about:blank")
        load_url(options.url);
}

HeadlessWebView::~HeadlessWebView()
{
    m_platform.forget(this);
}

std::shared_ptr<SchemeExchange> HeadlessWebView::send_scheme_request(std::string const& scheme, SchemeRequest request)
{
    auto exchange = std::make_shared<SchemeExchange>();
    m_client.on_scheme_request(scheme, std::move(request), make_headless_responder(exchange, m_lifetime));
    return exchange;
}

void HeadlessWebView::evaluate_script(std::string const& script)
{
    if (!m_platform.loop().is_loop_thread())
        ++m_off_thread_calls;
    m_evaluated.push_back(script);
}

void HeadlessWebView::load_alternate_html(std::string const& html, std::string const& url)
{
    m_url = url;
    m_alternate_pages.push_back({ html, url });
}

bool HeadlessWebView::run_out_retry_timer()
{
    if (!std::exchange(m_retry_timer, std::nullopt))
        return false;
    m_client.on_retry_due();
    return true;
}

void HeadlessWebView::load_url(std::string const& url)
{
    m_url = url;
    m_loaded.push_back(url);
}

HeadlessPlatform::HeadlessPlatform()
{
    // One 1920 x 1080 display with a 32-pixel panel at the top.
    m_monitors = { MonitorInfo { "headless-0", { { 0, 0 }, { 1920, 1080 } }, { { 0, 32 }, { 1920, 1048 } }, 1.0 } };
    m_primary = 0;
}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::set_monitors(std::vector<MonitorInfo> monitors, std::optional<std::size_t> primary)
{
    m_monitors = std::move(monitors);
    m_primary = primary;
}

std::expected<void, std::string> HeadlessPlatform::set_app_menu(std::shared_ptr<MenuNode> menu, MenuActivationSink& sink)
{
    if (m_fail_menu)
        return std::unexpected(*m_fail_menu);
    m_menu = std::make_unique<HeadlessMenuRendering>(std::move(menu));
    m_menu_sink = &sink;
    return {};
}

void HeadlessPlatform::set_window_menu(NativeWindow& window, std::shared_ptr<MenuNode> menu)
{
    m_window_menus[window.id()] = std::make_unique<HeadlessMenuRendering>(std::move(menu));
}

void HeadlessPlatform::popup_menu(NativeWindow& window, std::shared_ptr<MenuNode> menu, std::optional<LogicalPosition> at)
{
    m_popups.push_back({ window.id(), std::move(menu), at });
}

HeadlessMenuRendering const* HeadlessPlatform::window_menu(WindowId id) const
{
    auto found = m_window_menus.find(id);
    return found == m_window_menus.end() ? nullptr : found->second.get();
}

std::expected<std::unique_ptr<NativeWindow>, std::string> HeadlessPlatform::create_window(WindowId id, WindowOptions const& options, WindowEventSink& sink)
{
    if (!m_loop.is_loop_thread())
        ++m_off_thread_calls;
    if (m_fail_windows)
        return std::unexpected(std::string("the window system refused the window"));
    if (m_windows.empty())
        m_identity_at_first_window = m_desktop_identity;
    double scale = m_primary && *m_primary < m_monitors.size() ? m_monitors[*m_primary].scale_factor : 1.0;
    auto window = std::make_unique<HeadlessWindow>(*this, id, options, sink, scale);
    m_windows.push_back(window.get());
    return window;
}

std::expected<std::unique_ptr<NativeWebView>, std::string> HeadlessPlatform::create_web_view(NativeWindow& window, WebViewOptions const& options, WebViewClient& client)
{
    if (!m_loop.is_loop_thread())
        ++m_off_thread_calls;
    if (m_fail_web_views)
        return std::unexpected(*m_fail_web_views);
    auto web_view = std::make_unique<HeadlessWebView>(*this, window, options, client);
    m_web_views.push_back(web_view.get());
    return web_view;
}

HeadlessWindow* HeadlessPlatform::window_by_label(std::string_view label) const
{
    auto it = std::ranges::find_if(m_windows, [&](auto* window) { return window->options().label == label && !window->destroyed(); });
    return it == m_windows.end() ? nullptr : *it;
}

HeadlessWebView* HeadlessPlatform::web_view_by_label(std::string_view label) const
{
    auto it = std::ranges::find_if(m_web_views, [&](auto* web_view) { return web_view->options().label == label; });
    return it == m_web_views.end() ? nullptr : *it;
}

void HeadlessPlatform::forget(HeadlessWindow* window)
{
    std::erase(m_windows, window);
    // A window's own menu goes with it.
    m_window_menus.erase(window->id());

    // A backend would go on using the object once the callback returns.
    if (std::ranges::find(m_running_callbacks, window) != m_running_callbacks.end())
        ++m_freed_in_callback;
}

HeadlessPlatform::NativeCallback::NativeCallback(HeadlessPlatform& platform, void const* object)
    : m_platform(platform)
    , m_object(object)
{
    m_platform.m_running_callbacks.push_back(object);
}

HeadlessPlatform::NativeCallback::~NativeCallback()
{
    auto& running = m_platform.m_running_callbacks;
    running.erase(std::ranges::find(running, m_object));
}

void HeadlessPlatform::forget(HeadlessWebView* web_view)
{
    std::erase(m_web_views, web_view);
}

}
