#pragma once

#include "platform/native_window.h"

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvelant {

class MenuNode;

// Where a context menu opens, from the content's top-left corner.
struct MenuPosition {
    double x { 0 };
    double y { 0 };
    // Physical pixels; otherwise logical points.
    bool physical { false };
};

// What the menu commands reach in the application: its menu and its windows. Main
// thread only.
class MenuHost {
public:
    virtual ~MenuHost() = default;

    // Makes `menu` the application menu; the one it replaced, if any.
    virtual std::shared_ptr<MenuNode> replace_app_menu(std::shared_ptr<MenuNode> menu) = 0;
    // Makes `menu` window `id`'s own menu; its previous own menu, if any. Fails with
    // "window not found".
    virtual std::expected<std::shared_ptr<MenuNode>, std::string> replace_window_menu(WindowId, std::shared_ptr<MenuNode> menu) = 0;
    // Shows `menu` as a context menu of window `id`, at `at` or at the pointer. Fails with
    // "window not found".
    virtual std::expected<void, std::string> popup_menu(WindowId, std::shared_ptr<MenuNode> menu, std::optional<MenuPosition> at) = 0;
};

}
