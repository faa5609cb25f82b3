#include "platform/platform.h"
#include "shell/menu_model.h"

namespace orvelant {

void MenuActivationSink::on_about_item(std::optional<AboutMetadata> const&, std::optional<WindowId> window)
{
    on_menu_item(PredefinedItemKind::About, window);
}

std::expected<void, std::string> Platform::install_menu(Menu const& menu, MenuActivationSink& sink)
{
    return set_app_menu(menu_model_from(menu), sink);
}

}
