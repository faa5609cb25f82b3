#include "shell/desktop_identity.h"

#include "assets/app_context.h"
#include "config/default_window_icon.h"

namespace orvelant {

DesktopIdentity desktop_identity(AppContext const& context)
{
    return {
        .program_name = context.identity.identifier,
        .display_name = context.identity.product_name.value_or(context.package.name),
        .icon_rgba = context.default_window_icon,
        .icon_side = static_cast<std::uint32_t>(default_window_icon_side),
    };
}

}
