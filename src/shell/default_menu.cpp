#include "shell/default_menu.h"

#include "config/app_identity.h"
#include "shell/predefined_items.h"

#include <initializer_list>

namespace orvelant {

namespace {

using enum PredefinedItemKind;

AboutMetadata about_metadata(PackageInfo const& package, BundleSettings const& bundle)
{
    AboutMetadata about;
    about.name = package.name;
    about.version = package.version.to_string();
    about.copyright = bundle.copyright;
    if (bundle.publisher)
        about.authors = std::vector { *bundle.publisher };
    return about;
}

Submenu submenu(std::string title, std::optional<std::string_view> id, std::string_view app_name,
    std::initializer_list<PredefinedItemKind> kinds)
{
    Submenu result { .title = std::move(title) };
    if (id)
        result.id = std::string(*id);
    for (auto kind : kinds)
        result.items.push_back(predefined_item(kind, app_name));
    return result;
}

}

std::expected<Menu, std::string> build_default_menu(
    PackageInfo const& package, BundleSettings const& bundle, std::string_view running_app_name)
{
    // Window and Help are built before the rest; the menu shows them last.
    auto window = submenu("Window", window_menu_id, running_app_name, { Minimize, Maximize, Separator, CloseWindow });
    auto help = submenu("Help", help_menu_id, running_app_name, {});
    auto app = submenu(package.name, std::nullopt, running_app_name,
        { About, Separator, Services, Separator, Hide, HideOthers, Separator, Quit });
    app.items.front().about = about_metadata(package, bundle);
    auto file = submenu("File", std::nullopt, running_app_name, { CloseWindow });
    auto edit = submenu("Edit", std::nullopt, running_app_name, { Undo, Redo, Separator, Cut, Copy, Paste, SelectAll });
    auto view = submenu("View", std::nullopt, running_app_name, { Fullscreen });

    Menu menu;
    for (auto* part : { &app, &file, &edit, &view, &window, &help })
        menu.submenus.push_back(std::move(*part));
    return menu;
}

}
