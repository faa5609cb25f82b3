#include "shell/tabbing.h"

#include "platform/window_options.h"

namespace orvelant {

bool automatic_tabbing_enabled(WindowOptions const& options)
{
    return options.tabbing_identifier.has_value() && options.decorations && !options.transparent;
}

}
