#include "config/main_window.h"

namespace orvelant {

WindowDefinition main_window_definition(WindowUrl url)
{
    WindowDefinition definition;
    definition.url = std::move(url);
    definition.title = "Orvelant";
    definition.center = true;
    definition.width = 1280;
    definition.height = 800;
    // The ERP screens are laid out for at least this much room.
    definition.min_width = 1024;
    definition.min_height = 640;
    return definition;
}

}
