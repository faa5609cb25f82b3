#include "platform/xdg_base_dir.h"

namespace orvelant {

std::optional<std::filesystem::path> xdg_base_dir(char const* value, char const* home, std::string_view default_below_home)
{
    if (value && *value && std::filesystem::path(value).is_absolute())
        return std::filesystem::path(value);
    if (home && *home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / default_below_home;
    return std::nullopt;
}

}
