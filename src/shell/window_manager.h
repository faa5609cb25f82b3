#pragma once

#include "platform/platform.h"
#include "platform/web_view_options.h"
#include "platform/window_options.h"
#include "shell/options_from_definition.h"
#include "shell/page_events.h"
#include "shell/shell_window.h"
#include "shell/web_view_routes.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orvelant {

struct AppContext;

// The window and web-view registries, and the steps that turn options into a native
// window with its web view. Creation runs on the main thread.
class WindowManager {
public:
    WindowManager(Platform&, AppContext const&, ShellWindowDelegate&);
    ~WindowManager();

    // Creates every definition of the context marked `create`, in order; stops at the
    // first failure.
    std::expected<void, std::string> create_configured_windows();

    // Any thread: from another thread the creation is handed to the loop and awaited.
    std::expected<ShellWindow*, std::string> create_window_with_web_view(WindowOptions, WebViewOptions);

    ShellWindow* find(WindowId) const;
    ShellWindow* find_by_label(std::string_view label) const;
    // The window holding the web view with that label.
    ShellWindow* find_by_web_view_label(std::string_view label) const;
    std::vector<WindowId> window_ids() const;
    bool empty() const;

    // Called when a native window has been destroyed: it leaves both registries.
    // Returns the window so the caller can release it after the native callback returns.
    std::unique_ptr<ShellWindow> remove(WindowId);

    // What gives each new web view its document-start scripts.
    using PageScriptSource = std::function<std::vector<std::string>(std::string const& window_label, WebViewOptions const&)>;
    void set_page_scripts(PageScriptSource source) { m_page_scripts = std::move(source); }
    // What gives each new web view its routes; the engine registers the schemes they name.
    using RouteSource = std::function<WebViewRoutes(WindowId, WebViewOptions const&)>;
    void set_routes(RouteSource source) { m_routes = std::move(source); }
    // What the pages hear of the windows, from every window created after this.
    void set_page_events(PageEvents& events) { m_page_events = &events; }

    // The per-user data and cache folders of the application.
    std::filesystem::path app_data_dir() const;
    std::filesystem::path app_cache_dir() const;
    WebViewPaths web_view_paths() const { return { app_data_dir(), app_cache_dir() }; }

private:
    std::expected<ShellWindow*, std::string> create_on_main_thread(WindowOptions, WebViewOptions);
    using LabelIndex = std::map<std::string, WindowId, std::less<>>;
    ShellWindow* find_labelled(LabelIndex const&, std::string_view label) const;
    // Says once per folder, on standard error, when website data cannot be kept there.
    void check_data_folder(std::filesystem::path const&);
    void keep_data_private(WebsiteDataStore const&);

    Platform& m_platform;
    AppContext const& m_context;
    ShellWindowDelegate& m_delegate;
    PageScriptSource m_page_scripts;
    RouteSource m_routes;
    // Until the pages are wired, there is nobody to hear.
    class Unheard;
    std::unique_ptr<PageEvents> m_unheard;
    PageEvents* m_page_events;

    mutable std::mutex m_mutex;
    std::map<WindowId, std::unique_ptr<ShellWindow>> m_windows;
    LabelIndex m_window_labels;
    LabelIndex m_web_view_labels;
    // Main thread only, as creation is.
    std::set<std::filesystem::path> m_checked_data_folders;
    WindowId m_next_id { 1 };
};

}
