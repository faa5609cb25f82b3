#include "platform/platform.h"
#include "shell/menu_model.h"

namespace orvelant {

void MenuActivationSink::on_about_item(std::optional<AboutMetadata> const&, std::optional<WindowId> window)
{
    on_menu_item(PredefinedItemKind::About, window);
}

void MenuActivationSink::on_menu_node(MenuNode& node, std::optional<WindowId> window)
{
    activate_menu_node(node, *this, window);
}

std::expected<void, std::string> Platform::install_menu(Menu const& menu, MenuActivationSink& sink)
{
    return set_app_menu(menu_model_from(menu), sink);
}

}
