#include "shell/download_destination.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace orvelant {

namespace {

bool is_control(char c)
{
    auto const byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

}

std::optional<std::filesystem::path> current_working_directory()
{
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    if (error)
        return std::nullopt;
    return path;
}

std::vector<std::filesystem::path> download_folder_candidates(
    std::optional<std::filesystem::path> const& downloads_folder, DirectoryLookup const& current_directory)
{
    std::vector<std::filesystem::path> candidates;
    if (downloads_folder && !downloads_folder->empty())
        candidates.push_back(*downloads_folder);
    if (current_directory) {
        if (auto directory = current_directory(); directory && !directory->empty())
            candidates.push_back(std::move(*directory));
    }
    return candidates;
}

std::expected<std::filesystem::path, std::string> downloads_base_folder(
    std::vector<std::filesystem::path> const& candidates, FolderCheck const& check)
{
    if (candidates.empty())
        return std::unexpected("no folder to save it in is known");
    std::string causes;
    for (auto const& folder : candidates) {
        auto usable = check(folder);
        if (usable)
            return folder;
        causes.append(causes.empty() ? "" : "; ").append(folder.string()).append(": ").append(usable.error());
    }
    return std::unexpected("no folder can take it (" + causes + ")");
}

std::string download_failure_line(std::string_view file, std::string_view cause)
{
    std::string line = "Download of \"";
    line.append(file).append("\" failed: ").append(cause);
    return line;
}

std::string safe_download_name(std::string_view suggested_name)
{
    std::string name;
    std::ranges::copy_if(suggested_name, std::back_inserter(name), [](char c) { return !is_control(c); });
    // The last component that holds anything: "dir/" names "dir", not nothing.
    while (!name.empty() && is_separator(name.back()))
        name.pop_back();
    auto const last_separator = std::ranges::find_if(name.rbegin(), name.rend(), is_separator);
    name.erase(name.begin(), last_separator.base());
    if (name.empty() || name == "." || name == "..")
        return std::string(fallback_download_name);
    return name;
}

std::filesystem::path choose_download_destination(
    std::filesystem::path const& base, std::string_view suggested_name, ExistsFn const& exists)
{
    auto const name = safe_download_name(suggested_name);
    auto candidate = base / name;
    auto const full_stop = name.find('.');
    std::string_view const stem = std::string_view(name).substr(0, full_stop);
    std::string_view const extension = full_stop == std::string::npos ? "" : std::string_view(name).substr(full_stop);
    for (std::uint64_t number = 1; exists(candidate); ++number) {
        std::string numbered(stem);
        numbered.append(" (").append(std::to_string(number)).append(")").append(extension);
        candidate = base / numbered;
    }
    return candidate;
}

bool path_exists_on_disk(std::filesystem::path const& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}
