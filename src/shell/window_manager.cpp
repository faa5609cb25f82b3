#include "shell/window_manager.h"

#include "assets/app_context.h"
#include "platform/units.h"
#include "shell/automation_switch.h"
#include "shell/creation_errors.h"
#include "shell/legacy_cache.h"
#include "shell/options_from_definition.h"
#include "shell/placement.h"
#include "shell/private_folder.h"
#include "shell/tabbing.h"
#include "shell/window_label.h"
#include "shell/writable_folder.h"

#include <cstdlib>
#include <future>
#include <iostream>

namespace orvelant {

namespace {

// A driver learns the package's name and version.
std::optional<AutomationIdentity> automation_requested(PackageInfo const& package)
{
    if (!automation_switch_on())
        return std::nullopt;
    return AutomationIdentity { package.name, package.version.major, package.version.minor, package.version.patch };
}

}

class WindowManager::Unheard final : public PageEvents {
public:
    void window_created(WindowId, std::string const&, std::string const&) override { }
    void window_event(std::string const&, WindowEventMessage const&) override { }
    bool page_holds_close(std::string const&) const override { return false; }
    void navigation_button(WindowId, NavigationButtonEvent const&) override { }
    void page_committed(WindowId, std::string const&) override { }
    void web_view_gone(WindowId, std::string const&) override { }
};

WindowManager::WindowManager(Platform& platform, AppContext const& context, ShellWindowDelegate& delegate)
    : m_platform(platform)
    , m_context(context)
    , m_delegate(delegate)
    , m_unheard(std::make_unique<Unheard>())
    , m_page_events(m_unheard.get())
{
}

WindowManager::~WindowManager() = default;

std::filesystem::path WindowManager::app_data_dir() const
{
    auto base = m_platform.user_data_dir();
    return base ? *base / m_context.identity.identifier : std::filesystem::path(m_context.identity.identifier);
}

std::filesystem::path WindowManager::app_cache_dir() const
{
    auto base = m_platform.user_cache_dir();
    return base ? *base / m_context.identity.identifier : std::filesystem::path(m_context.identity.identifier);
}

std::expected<void, std::string> WindowManager::create_configured_windows()
{
    for (auto const& definition : m_context.windows) {
        if (!definition.create)
            continue;
        auto web_view_options = web_view_options_from(definition, web_view_paths());
        if (!web_view_options)
            return std::unexpected(web_view_options.error());
        auto created = create_window_with_web_view(window_options_from(definition, m_context.default_window_icon), std::move(*web_view_options));
        if (!created)
            return std::unexpected(created.error());
    }
    return {};
}

std::expected<ShellWindow*, std::string> WindowManager::create_window_with_web_view(WindowOptions options, WebViewOptions web_view_options)
{
    if (m_delegate.on_main_thread())
        return create_on_main_thread(std::move(options), std::move(web_view_options));
    // Windows belong to the main thread: the loop creates it and this thread waits. A run
    // that has ended drops the task unrun, which breaks the promise.
    using Creation = std::packaged_task<std::expected<ShellWindow*, std::string>()>;
    auto creation = std::make_shared<Creation>([this, options = std::move(options), web_view_options = std::move(web_view_options)]() mutable {
        return create_on_main_thread(std::move(options), std::move(web_view_options));
    });
    auto result = creation->get_future();
    m_delegate.post([creation = std::move(creation)] { (*creation)(); });
    try {
        return result.get();
    } catch (std::future_error const&) {
        return std::unexpected(webview_refused_message(not_on_main_thread_cause));
    }
}

std::expected<ShellWindow*, std::string> WindowManager::create_on_main_thread(WindowOptions options, WebViewOptions web_view_options)
{
    if (auto valid = validate_window_label(options.label); !valid)
        return std::unexpected(valid.error());

    WindowId id;
    {
        std::lock_guard lock(m_mutex);
        if (m_window_labels.contains(options.label))
            return std::unexpected(window_label_taken_message(options.label));
        if (m_web_view_labels.contains(web_view_options.label))
            return std::unexpected(webview_label_taken_message(web_view_options.label));
        id = m_next_id++;
    }

    options.automatic_tabbing = automatic_tabbing_enabled(options);
    if (options.center || options.prevent_overflow.enabled()) {
        auto monitors = m_platform.monitors();
        place_window(options, monitors, m_platform.primary_monitor(), m_platform.frame_extents(options));
    }

    auto shell_window = std::make_unique<ShellWindow>(id, options.label, m_delegate, *m_page_events);
    auto native_window = m_platform.create_window(id, options, *shell_window);
    if (!native_window)
        return std::unexpected(std::string(window_refused_message));
    // Some window managers ignore the position asked for at creation.
    if (options.position && !options.fullscreen && *native_window) {
        (*native_window)->set_outer_position(to_physical(*options.position, (*native_window)->scale_factor()));
    }
    shell_window->attach_window(std::move(*native_window));
    if (options.parent) {
        // A parent that does not exist (any more) leaves the window on its own.
        if (auto* parent = find_by_label(*options.parent); parent && parent->native_window())
            shell_window->native_window()->set_parent(parent->native_window());
    }

    web_view_options.automation = automation_requested(m_context.package);
    if (web_view_options.automation)
        web_view_options.data_store.persistent = false;
    if (web_view_options.data_store.persistent)
        check_data_folder(web_view_options.data_store.directory);
    if (m_routes) {
        auto routes = m_routes(id, web_view_options);
        web_view_options.custom_schemes = routes.scheme_names();
        web_view_options.script_message_handler = routes.message_handler;
        shell_window->route_web_view(std::move(routes));
    }
    if (m_page_scripts)
        web_view_options.initialization_scripts = m_page_scripts(options.label, web_view_options);
    // Before the engine opens the store, so it finds its caches where it now keeps them.
    if (web_view_options.data_store.persistent) {
        move_legacy_cache(web_view_options.data_store);
        keep_data_private(web_view_options.data_store);
    }
    auto web_view = m_platform.create_web_view(*shell_window->native_window(), web_view_options, *shell_window);
    if (!web_view) {
        // Nothing of a half-made window survives: release it without announcing it.
        shell_window->native_window()->destroy();
        return std::unexpected(webview_refused_message(web_view.error()));
    }
    shell_window->attach_web_view(std::move(*web_view), web_view_options);
    shell_window->web_view()->focus();

    ShellWindow* created = shell_window.get();
    {
        std::lock_guard lock(m_mutex);
        m_window_labels.emplace(options.label, id);
        m_web_view_labels.emplace(web_view_options.label, id);
        m_windows.emplace(id, std::move(shell_window));
    }
    m_platform.activate();
    // Before the new page can listen: only other pages hear of it.
    m_page_events->window_created(id, created->label(), web_view_options.label);
    return created;
}

void WindowManager::check_data_folder(std::filesystem::path const& folder)
{
    if (!m_checked_data_folders.insert(folder).second)
        return;
    // The engine would quietly keep the data in memory only: the user must hear that a
    // sign-in is about to be lost.
    if (auto usable = folder_could_be_written(folder); !usable) {
        std::cerr << "Website data cannot be kept in " << folder.string() << " (" << usable.error()
                  << "): sign-ins will not survive a restart" << std::endl;
    }
}

void WindowManager::keep_data_private(WebsiteDataStore const& store)
{
    // Before the engine creates them with the umask's modes: the session cookies in there
    // are no business of other local accounts. A folder that cannot be made is reported by
    // check_data_folder already; the engine then keeps the data in memory.
    for (auto const* folder : { &store.directory, &store.cache_directory }) {
        if (folder->empty())
            continue;
        auto made = make_folder_private(*folder);
        if (made && made->change == PrivateFolder::Change::Tightened)
            std::cerr << tightened_folder_line(*folder, made->previous_mode) << std::endl;
    }
}

ShellWindow* WindowManager::find(WindowId id) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.get();
}

ShellWindow* WindowManager::find_labelled(LabelIndex const& index, std::string_view label) const
{
    std::lock_guard lock(m_mutex);
    auto it = index.find(label);
    if (it == index.end())
        return nullptr;
    auto window = m_windows.find(it->second);
    return window == m_windows.end() ? nullptr : window->second.get();
}

ShellWindow* WindowManager::find_by_label(std::string_view label) const
{
    return find_labelled(m_window_labels, label);
}

ShellWindow* WindowManager::find_by_web_view_label(std::string_view label) const
{
    return find_labelled(m_web_view_labels, label);
}

std::vector<WindowId> WindowManager::window_ids() const
{
    std::lock_guard lock(m_mutex);
    std::vector<WindowId> ids;
    for (auto const& [id, window] : m_windows)
        ids.push_back(id);
    return ids;
}

bool WindowManager::empty() const
{
    std::lock_guard lock(m_mutex);
    return m_windows.empty();
}

std::unique_ptr<ShellWindow> WindowManager::remove(WindowId id)
{
    std::lock_guard lock(m_mutex);
    auto it = m_windows.find(id);
    if (it == m_windows.end())
        return nullptr;
    auto window = std::move(it->second);
    m_windows.erase(it);
    m_window_labels.erase(window->label());
    m_web_view_labels.erase(window->web_view_options().label);
    return window;
}

}
