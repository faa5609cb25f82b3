#pragma once

#include "bridge/resource_table.h"
#include "shell/menu_model.h"

#include <memory>

namespace orvelant {

// A menu or menu item a page holds by resource id. The node itself lives as long as a
// table or a menu holds it.
struct MenuResource final : Resource {
    explicit MenuResource(std::shared_ptr<MenuNode> menu)
        : node(std::move(menu))
    {
    }
    std::shared_ptr<MenuNode> node;
};

}
