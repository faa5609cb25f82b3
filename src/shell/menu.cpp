#include "shell/menu.h"

#include <algorithm>

namespace orvelant {

Submenu const* find_submenu(Menu const& menu, std::string_view id)
{
    auto const found = std::ranges::find_if(menu.submenus, [id](Submenu const& submenu) { return submenu.id == id; });
    return found == menu.submenus.end() ? nullptr : &*found;
}

std::string strip_mnemonics(std::string_view label)
{
    std::string shown;
    shown.reserve(label.size());
    for (std::size_t index = 0; index < label.size(); ++index) {
        if (label[index] != '&') {
            shown.push_back(label[index]);
            continue;
        }
        if (index + 1 < label.size() && label[index + 1] == '&') {
            shown.push_back('&');
            ++index;
        }
    }
    return shown;
}

}
