#include "shell/menu.h"

#include <algorithm>

namespace orvelant {

Submenu const* find_submenu(Menu const& menu, std::string_view id)
{
    auto const found = std::ranges::find_if(menu.submenus, [id](Submenu const& submenu) { return submenu.id == id; });
    return found == menu.submenus.end() ? nullptr : &*found;
}

}
