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

constexpr std::size_t longest_kept_extension = 32;

bool is_continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// At most `size` bytes of `text`, never ending inside a UTF-8 character. A character
// has at most four bytes: a longer run of continuation bytes is no UTF-8 and is cut where
// the size falls.
std::string_view utf8_prefix(std::string_view text, std::size_t size)
{
    if (text.size() <= size)
        return text;
    std::size_t end = size;
    while (end > 0 && size - end < 3 && is_continuation(text[end]))
        --end;
    return is_continuation(text[end]) ? text.substr(0, size) : text.substr(0, end);
}

struct NameParts {
    std::string_view stem;
    std::string_view extension;
};

// The extension starts at the first full stop. A name that has to be shortened keeps an
// extension of at most longest_kept_extension bytes, from the first or else the last full
// stop, or none.
NameParts split_name(std::string_view name, std::size_t room)
{
    auto const first = name.find('.');
    if (first == std::string_view::npos)
        return { name, {} };
    if (name.size() <= room || name.size() - first <= longest_kept_extension)
        return { name.substr(0, first), name.substr(first) };
    auto const last = name.rfind('.');
    if (name.size() - last <= longest_kept_extension)
        return { name.substr(0, last), name.substr(last) };
    return { name, {} };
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

std::string download_file_name(std::string_view safe_name, std::uint64_t number)
{
    std::string const mark = number == 0 ? "" : " (" + std::to_string(number) + ")";
    std::size_t const room = longest_file_name - partial_download_suffix.size() - mark.size();
    if (number == 0 && safe_name.size() <= room)
        return std::string(safe_name);
    auto const [stem, extension] = split_name(safe_name, room);
    std::string name(utf8_prefix(stem, room - extension.size()));
    name.append(mark).append(extension);
    return name;
}

std::filesystem::path choose_download_destination(
    std::filesystem::path const& base, std::string_view suggested_name, ExistsFn const& exists)
{
    auto const name = safe_download_name(suggested_name);
    auto taken = [&](std::string const& file_name) {
        return exists(base / file_name) || exists(base / (file_name + std::string(partial_download_suffix)));
    };
    std::uint64_t number = 0;
    while (taken(download_file_name(name, number)))
        ++number;
    return base / download_file_name(name, number);
}

bool path_exists_on_disk(std::filesystem::path const& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}
