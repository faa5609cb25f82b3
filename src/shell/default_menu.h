#pragma once

#include "shell/menu.h"

#include <expected>
#include <string>
#include <string_view>

namespace orvelant {

struct PackageInfo;
struct BundleSettings;

// The fixed application menu: application, "File", "Edit", "View", "Window" and
// "Help" submenus of predefined items. `running_app_name` is the name the system
// reports for the running application (it completes the Hide, Quit and About labels);
// the package names the application submenu and fills the About panel.
std::expected<Menu, std::string> build_default_menu(
    PackageInfo const& package, BundleSettings const& bundle, std::string_view running_app_name);

}
