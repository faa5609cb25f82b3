#pragma once

#include "platform/about_metadata.h"
#include "platform/headless/headless_menu.h"
#include "platform/headless/headless_scheme.h"
#include "platform/platform.h"
#include "platform/web_view_options.h"
#include "platform/window_options.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvelant::headless {

// A run loop without a window system. Tasks run in order; when nothing is queued the
// loop first lets the idle hook wait for work elsewhere (worker threads) that may post
// more, then runs the next scripted user action, and when there is none left it stops
// and records that it went idle (a real loop would sleep forever there).
class HeadlessLoop final : public EventLoop {
public:
    HeadlessLoop();
    void run() override;
    void post(std::function<void()> task) override;
    void quit() override;
    bool is_loop_thread() const override;

    void add_user_action(std::function<void()> action);
    // Any thread: how many tasks have been posted so far, and a wait until that number
    // reaches `count` (or the loop has quit), so that a test can let another thread post
    // before the loop looks for work again.
    std::size_t posted_count();
    void wait_until_posted(std::size_t count);
    // Runs once when run() starts, before any posted task: where the window system
    // would report that launching has finished.
    void on_first_run(std::function<void()> hook) { m_first_run = std::move(hook); }
    // Called on the loop thread, outside the loop's lock, whenever the queue is empty;
    // returns whether it waited for something, in which case the queue is looked at again.
    void on_idle(std::function<bool()> hook) { m_idle = std::move(hook); }
    bool stalled() const { return m_stalled; }

private:
    std::thread::id m_thread;
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_tasks;
    std::deque<std::function<void()>> m_user_actions;
    std::size_t m_posted_count { 0 };
    std::function<void()> m_first_run;
    std::function<bool()> m_idle;
    bool m_quit { false };
    bool m_stalled { false };
};

class HeadlessPlatform;

class HeadlessWindow final : public NativeWindow {
public:
    HeadlessWindow(HeadlessPlatform&, WindowId, WindowOptions const&, WindowEventSink&, double scale_factor);
    ~HeadlessWindow() override;

    WindowId id() const override { return m_id; }
    void set_title(std::string const& title) override { m_title = title; }
    std::string title() const override { return m_title; }
    double scale_factor() const override { return m_scale_factor; }
    PhysicalSize inner_size() const override { return m_inner_size; }
    PhysicalPosition inner_position() const override { return { m_position.x, m_position.y + title_bar_height() }; }
    PhysicalSize outer_size() const override { return { m_inner_size.width, m_inner_size.height + title_bar_height() }; }
    PhysicalPosition outer_position() const override { return m_position; }
    void set_outer_position(PhysicalPosition position) override { m_position = position; }
    Theme theme() const override { return m_theme; }
    bool is_visible() const override { return m_visible; }
    bool is_minimized() const override { return m_minimized; }
    bool is_focused() const override { return m_focused; }
    bool is_decorated() const override { return m_options.decorations; }
    bool is_resizable() const override { return m_options.resizable; }
    bool is_maximizable() const override { return m_options.maximizable; }
    bool is_minimizable() const override { return m_options.minimizable; }
    bool is_closable() const override { return m_options.closable; }
    bool is_enabled() const override { return true; }
    bool is_always_on_top() const override { return m_options.always_on_top; }
    void show() override { m_visible = true; }
    void focus() override
    {
        ++m_focus_requests;
        m_focused = true;
    }
    void minimize() override { m_minimized = true; }
    bool is_maximized() const override { return m_maximized; }
    void set_maximized(bool maximized) override { m_maximized = maximized; }
    bool is_fullscreen() const override { return m_fullscreen; }
    void set_fullscreen(bool fullscreen) override { m_fullscreen = fullscreen; }
    void set_parent(NativeWindow* parent) override { m_parent = parent; }
    // Reports destruction from inside, as a window system does: the core must keep this
    // object alive until the report has returned (see freed_in_callback()).
    void destroy() override;

    // Plays the close button: a close request from the window system.
    void press_close();

    WindowOptions const& options() const { return m_options; }
    NativeWindow* parent() const { return m_parent; }
    WindowEventSink& sink() { return m_sink; }
    bool destroyed() const { return m_destroyed; }
    bool minimized() const { return m_minimized; }
    int focus_requests() const { return m_focus_requests; }
    // Plays the window system: the content area changes size, the appearance changes.
    void set_inner_size(PhysicalSize size) { m_inner_size = size; }
    void set_theme(Theme theme) { m_theme = theme; }
    // A decorated window's frame is a title bar of this height above the content, in
    // physical pixels, so outer and inner geometry differ as they do on screen.
    static constexpr std::int32_t decorated_title_bar = 30;

private:
    std::int32_t title_bar_height() const { return m_options.decorations ? decorated_title_bar : 0; }

    HeadlessPlatform& m_platform;
    WindowId m_id;
    WindowOptions m_options;
    WindowEventSink& m_sink;
    std::string m_title;
    double m_scale_factor;
    PhysicalSize m_inner_size;
    PhysicalPosition m_position;
    bool m_visible;
    bool m_minimized { false };
    bool m_maximized;
    bool m_fullscreen;
    bool m_destroyed { false };
    bool m_focused;
    Theme m_theme;
    int m_focus_requests { 0 };
    NativeWindow* m_parent { nullptr };
};

class HeadlessWebView final : public NativeWebView {
public:
    // `window` holds the web view and outlives it.
    HeadlessWebView(HeadlessPlatform&, NativeWindow& window, WebViewOptions const&, WebViewClient&);
    ~HeadlessWebView() override;

    void load_url(std::string const& url) override;
    void evaluate_script(std::string const& script) override;
    void reload() override { ++m_reloads; }
    void load_alternate_html(std::string const& html, std::string const& url) override;
    void set_retry_timer(std::optional<std::chrono::milliseconds> delay) override { m_retry_timer = delay; }
    void open_externally(std::string const& url) override { m_opened_externally.push_back(url); }
    std::string url() const override { return m_url; }
    void editing_command(EditingCommand command) override { m_editing.push_back(command); }
    void focus() override { m_focused = true; }
    // The web view fills its window's content area.
    PhysicalPosition position() const override { return { 0, 0 }; }
    PhysicalSize size() const override { return m_window.inner_size(); }

    WebViewOptions const& options() const { return m_options; }
    WebViewClient& client() { return m_client; }

    // Plays the engine: hands a custom-scheme request to the client, as a page's fetch
    // would, and returns where its answer will be recorded.
    std::shared_ptr<SchemeExchange> send_scheme_request(std::string const& scheme, SchemeRequest);
    // Plays a page posting to the script-message handler.
    void post_script_message(std::string const& body) { m_client.on_script_message(body, m_url); }
    std::vector<std::string> const& loaded() const { return m_loaded; }
    std::vector<std::string> const& evaluated() const { return m_evaluated; }
    std::vector<EditingCommand> const& editing() const { return m_editing; }
    int reloads() const { return m_reloads; }
    // Documents shown without a fetch, each with the URL it stands for.
    struct AlternatePage {
        std::string html;
        std::string url;
    };
    std::vector<AlternatePage> const& alternate_pages() const { return m_alternate_pages; }
    std::optional<std::chrono::milliseconds> retry_timer() const { return m_retry_timer; }
    std::vector<std::string> const& opened_externally() const { return m_opened_externally; }
    // Plays the engine: a main-frame load failed; returns whether the client dealt with it.
    bool fail_load(LoadFailure const& failure) { return m_client.on_load_failed(failure); }
    // Plays the armed retry timer running out; false when none was armed.
    bool run_out_retry_timer();
    // Plays the system's network monitor.
    void change_network(bool available) { m_client.on_network_changed(available); }
    bool focused() const { return m_focused; }
    // Scripts handed over off the loop thread, where no engine would take them.
    int off_thread_calls() const { return m_off_thread_calls; }

private:
    HeadlessPlatform& m_platform;
    NativeWindow& m_window;
    WebViewOptions m_options;
    WebViewClient& m_client;
    std::string m_url;
    std::vector<std::string> m_loaded;
    std::vector<std::string> m_evaluated;
    std::vector<EditingCommand> m_editing;
    std::vector<AlternatePage> m_alternate_pages;
    std::optional<std::chrono::milliseconds> m_retry_timer;
    std::vector<std::string> m_opened_externally;
    int m_reloads { 0 };
    bool m_focused { false };
    std::atomic<int> m_off_thread_calls { 0 };
    std::shared_ptr<WebViewLifetime const> m_lifetime { std::make_shared<WebViewLifetime const>() };
};

// The in-memory backend. Records what the core asks of it and lets a test play the
// window system: monitors, failures to inject, native events through the sinks.
class HeadlessPlatform final : public Platform {
public:
    HeadlessPlatform();
    ~HeadlessPlatform() override;

    std::string_view os_name() const override { return "linux"; }
    HeadlessLoop& loop() override { return m_loop; }
    void set_application_sink(ApplicationEventSink& sink) override
    {
        m_application = &sink;
        m_loop.on_first_run([this] { m_application->on_launched(); });
    }
    void set_desktop_identity(DesktopIdentity const& identity) override { m_desktop_identity = identity; }
    std::vector<MonitorInfo> monitors() const override { return m_monitors; }
    std::optional<std::size_t> primary_monitor() const override { return m_primary; }
    std::optional<PhysicalPoint> cursor_position() const override { return m_cursor; }
    std::optional<std::filesystem::path> user_data_dir() const override { return m_user_data_dir; }
    std::optional<std::filesystem::path> user_cache_dir() const override { return m_user_cache_dir; }
    std::optional<std::filesystem::path> downloads_dir() const override { return m_downloads_dir; }
    std::expected<void, std::string> set_app_menu(std::shared_ptr<MenuNode>, MenuActivationSink&) override;
    void set_window_menu(NativeWindow&, std::shared_ptr<MenuNode>) override;
    void popup_menu(NativeWindow&, std::shared_ptr<MenuNode>, std::optional<LogicalPosition>) override;
    void show_about(AboutMetadata const& about) override { m_about_shown.push_back(about); }
    std::expected<std::unique_ptr<NativeWindow>, std::string> create_window(WindowId, WindowOptions const&, WindowEventSink&) override;
    std::expected<std::unique_ptr<NativeWebView>, std::string> create_web_view(NativeWindow&, WebViewOptions const&, WebViewClient&) override;
    void activate() override { ++m_activations; }
    LaunchClaim claim_launch(std::string const& application_id) override
    {
        m_claimed_application_id = application_id;
        return m_running_elsewhere ? LaunchClaim::HandedOver : LaunchClaim::ThisProcess;
    }

    // Test controls.
    void set_monitors(std::vector<MonitorInfo> monitors, std::optional<std::size_t> primary);
    void set_cursor_position(std::optional<PhysicalPoint> position) { m_cursor = position; }
    void set_user_data_dir(std::optional<std::filesystem::path> dir) { m_user_data_dir = std::move(dir); }
    void set_user_cache_dir(std::optional<std::filesystem::path> dir) { m_user_cache_dir = std::move(dir); }
    void set_downloads_dir(std::optional<std::filesystem::path> dir) { m_downloads_dir = std::move(dir); }
    void fail_window_creation(bool fail) { m_fail_windows = fail; }
    void fail_web_view_creation(std::optional<std::string> cause) { m_fail_web_views = std::move(cause); }
    void fail_menu_install(std::optional<std::string> error) { m_fail_menu = std::move(error); }
    // Plays a process of the application already running in the session: a launch claim
    // is handed over to it.
    void set_running_elsewhere(bool running) { m_running_elsewhere = running; }
    std::optional<std::string> const& claimed_application_id() const { return m_claimed_application_id; }
    // Plays a termination signal (SIGTERM and its kind) arriving at the loop.
    void deliver_termination_signal() { m_application->on_termination_requested(); }

    // Windows and web views the core created, in creation order; live or destroyed
    // (destroyed ones stay recorded until the core releases them).
    std::vector<HeadlessWindow*> const& windows() const { return m_windows; }
    std::vector<HeadlessWebView*> const& web_views() const { return m_web_views; }
    HeadlessWindow* window_by_label(std::string_view label) const;
    HeadlessWebView* web_view_by_label(std::string_view label) const;
    MenuNode const* installed_menu() const { return m_menu ? m_menu->menu().get() : nullptr; }
    // The application menu as shown, and each window's own menu as shown.
    HeadlessMenuRendering const* app_menu() const { return m_menu.get(); }
    HeadlessMenuRendering const* window_menu(WindowId) const;
    struct Popup {
        WindowId window;
        std::shared_ptr<MenuNode> menu;
        std::optional<LogicalPosition> at;
    };
    std::vector<Popup> const& popups() const { return m_popups; }
    MenuActivationSink* menu_sink() const { return m_menu_sink; }
    ApplicationEventSink* application_sink() const { return m_application; }
    std::vector<AboutMetadata> const& about_shown() const { return m_about_shown; }
    int activations() const { return m_activations; }
    std::optional<DesktopIdentity> const& desktop_identity() const { return m_desktop_identity; }
    // The identity the backend held when the first window was created.
    std::optional<DesktopIdentity> const& identity_at_first_window() const { return m_identity_at_first_window; }
    // Windows or web views made off the loop thread, where no window system allows it.
    int off_thread_calls() const { return m_off_thread_calls; }
    // Native objects the core freed while a callback of theirs was still running: each
    // is a use after free in a real backend.
    int freed_in_callback() const { return m_freed_in_callback; }

    // Marks a native callback on `object` as running for the scope's lifetime.
    class NativeCallback {
    public:
        NativeCallback(HeadlessPlatform&, void const* object);
        ~NativeCallback();
        NativeCallback(NativeCallback const&) = delete;
        NativeCallback& operator=(NativeCallback const&) = delete;

    private:
        HeadlessPlatform& m_platform;
        void const* m_object;
    };

    void forget(HeadlessWindow*);
    void forget(HeadlessWebView*);

private:
    HeadlessLoop m_loop;
    ApplicationEventSink* m_application { nullptr };
    std::vector<MonitorInfo> m_monitors;
    std::optional<std::size_t> m_primary;
    std::optional<PhysicalPoint> m_cursor { PhysicalPoint {} };
    std::optional<std::filesystem::path> m_user_data_dir;
    std::optional<std::filesystem::path> m_user_cache_dir;
    std::optional<std::filesystem::path> m_downloads_dir;
    std::optional<DesktopIdentity> m_desktop_identity;
    std::optional<DesktopIdentity> m_identity_at_first_window;
    std::unique_ptr<HeadlessMenuRendering> m_menu;
    std::map<WindowId, std::unique_ptr<HeadlessMenuRendering>> m_window_menus;
    std::vector<Popup> m_popups;
    MenuActivationSink* m_menu_sink { nullptr };
    std::vector<AboutMetadata> m_about_shown;
    std::vector<HeadlessWindow*> m_windows;
    std::vector<HeadlessWebView*> m_web_views;
    bool m_fail_windows { false };
    std::optional<std::string> m_fail_web_views;
    std::optional<std::string> m_fail_menu;
    bool m_running_elsewhere { false };
    std::optional<std::string> m_claimed_application_id;
    int m_activations { 0 };
    std::atomic<int> m_off_thread_calls { 0 };
    std::vector<void const*> m_running_callbacks;
    int m_freed_in_callback { 0 };
};

}
