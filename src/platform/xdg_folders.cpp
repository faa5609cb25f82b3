#include "platform/xdg_folders.h"

namespace orvelant {

namespace {

std::optional<std::filesystem::path> absolute_or_nothing(std::optional<std::string_view> text)
{
    if (!text || text->empty())
        return std::nullopt;
    std::filesystem::path path(*text);
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

}

std::optional<std::filesystem::path> xdg_data_home(
    std::optional<std::string_view> xdg_data_home_variable, std::optional<std::string_view> home)
{
    if (auto configured = absolute_or_nothing(xdg_data_home_variable))
        return configured;
    if (auto home_folder = absolute_or_nothing(home))
        return *home_folder / ".local" / "share";
    return std::nullopt;
}

std::optional<std::filesystem::path> xdg_downloads_folder(
    std::optional<std::string_view> user_dirs_download, std::optional<std::string_view> home)
{
    if (auto configured = absolute_or_nothing(user_dirs_download))
        return configured;
    if (auto home_folder = absolute_or_nothing(home))
        return *home_folder / "Downloads";
    return std::nullopt;
}

}
