#include "startup/menu_controller.h"

#include "assets/app_context.h"
#include "shell/default_menu.h"
#include "shell/handler_guard.h"
#include "shell/menu_model.h"
#include "shell/window_manager.h"

namespace orvelant {

MenuController::MenuController(
    Platform& platform, WindowManager& windows, HandlerFailureSink& failure, std::function<void(WindowId)> request_close, std::function<void()> quit)
    : m_platform(platform)
    , m_windows(windows)
    , m_failure(failure)
    , m_item_actions(windows, platform, std::move(request_close), std::move(quit))
{
}

std::expected<void, std::string> MenuController::install_default_menu(AppContext const& context)
{
    auto menu = build_default_menu(context.package, context.bundle, context.package.name);
    if (!menu)
        return std::unexpected(menu.error());
    m_app_menu = menu_model_from(*menu);
    return m_platform.set_app_menu(m_app_menu, *this);
}

void MenuController::on_menu_node(MenuNode& node, std::optional<WindowId> window)
{
    guard_handler(m_failure, [&] { activate_menu_node(node, m_item_actions, window); });
}

std::shared_ptr<MenuNode> MenuController::replace_app_menu(std::shared_ptr<MenuNode> menu)
{
    auto previous = std::exchange(m_app_menu, menu);
    // The backend cannot refuse a menu it has shown before; a refusal keeps the old one.
    if (!m_platform.set_app_menu(std::move(menu), *this)) {
        m_app_menu = previous;
        return nullptr;
    }
    return previous;
}

std::expected<std::shared_ptr<MenuNode>, std::string> MenuController::replace_window_menu(WindowId id, std::shared_ptr<MenuNode> menu)
{
    auto* window = m_windows.find(id);
    if (!window || !window->native_window())
        return std::unexpected("window not found");
    m_platform.set_window_menu(*window->native_window(), menu);
    auto& own = m_window_menus[id];
    return std::exchange(own, std::move(menu));
}

std::expected<void, std::string> MenuController::popup_menu(WindowId id, std::shared_ptr<MenuNode> menu, std::optional<MenuPosition> at)
{
    auto* window = m_windows.find(id);
    if (!window || !window->native_window())
        return std::unexpected("window not found");
    std::optional<LogicalPosition> point;
    if (at) {
        double scale = at->physical ? window->native_window()->scale_factor() : 1.0;
        point = LogicalPosition { at->x / scale, at->y / scale };
    }
    m_platform.popup_menu(*window->native_window(), std::move(menu), point);
    return {};
}

}
