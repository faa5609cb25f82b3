#pragma once

#include "bridge/menu_host.h"
#include "platform/platform.h"
#include "shell/predefined_item_actions.h"

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace orvelant {

class HandlerFailureSink;
class WindowManager;
struct AppContext;

// The application's menus: the application menu (the default tree until a page replaces
// it), each window's own, context menus, and what a click on any of them does. Main
// thread.
class MenuController final : public MenuActivationSink, public MenuHost {
public:
    // Closing a window and quitting are the run loop's decisions: handed back through
    // `request_close` and `quit`.
    MenuController(Platform&, WindowManager&, HandlerFailureSink&, std::function<void(WindowId)> request_close, std::function<void()> quit);

    // Shows the default tree as the application menu.
    std::expected<void, std::string> install_default_menu(AppContext const&);
    // Window `id` has gone, and its own menu with it.
    void window_gone(WindowId id) { m_window_menus.erase(id); }
    // The run has ended: the windows' menus go before the windows.
    void release_window_menus() { m_window_menus.clear(); }

    // MenuActivationSink. Clicks come from the backend's C callbacks: a page's click
    // handler that throws stops the run like any other handler.
    void on_menu_node(MenuNode&, std::optional<WindowId>) override;
    // MenuHost
    std::shared_ptr<MenuNode> replace_app_menu(std::shared_ptr<MenuNode>) override;
    std::expected<std::shared_ptr<MenuNode>, std::string> replace_window_menu(WindowId, std::shared_ptr<MenuNode>) override;
    std::expected<void, std::string> popup_menu(WindowId, std::shared_ptr<MenuNode>, std::optional<MenuPosition>) override;

private:
    Platform& m_platform;
    WindowManager& m_windows;
    HandlerFailureSink& m_failure;
    PredefinedItemActions m_item_actions;
    std::shared_ptr<MenuNode> m_app_menu;
    std::map<WindowId, std::shared_ptr<MenuNode>> m_window_menus;
};

}
