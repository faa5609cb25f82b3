#include "bridge/event_name.h"

#include "shell/window_label.h"

namespace orvelant {

std::expected<void, std::string> validate_event_name(std::string_view name)
{
    if (!is_label_text(name))
        return std::unexpected(std::string(invalid_event_name_message));
    return {};
}

}
