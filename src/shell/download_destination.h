#pragma once

#include "platform/partial_download.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvelant {

// Whether anything (file, folder, link) is at a path.
using ExistsFn = std::function<bool(std::filesystem::path const&)>;
using DirectoryLookup = std::function<std::optional<std::filesystem::path>()>;
// Whether new files can be made in a folder (creating it when missing), or why not; the
// real one is ensure_writable_folder.
using FolderCheck = std::function<std::expected<void, std::string>(std::filesystem::path const&)>;

// Given when the suggested name leaves nothing usable.
inline constexpr std::string_view fallback_download_name = "download";

// The longest file name, in bytes, that the file systems in use take (ext4, btrfs, XFS,
// tmpfs, APFS).
inline constexpr std::size_t longest_file_name = 255;

std::optional<std::filesystem::path> current_working_directory();

// Where downloads may go, most wanted first: the user's Downloads folder when the platform
// knows it, then the current directory when it can be determined.
std::vector<std::filesystem::path> download_folder_candidates(std::optional<std::filesystem::path> const& downloads_folder,
    DirectoryLookup const& current_directory = current_working_directory);

// The first candidate that `check` accepts (a missing Downloads folder is created on the
// way). The user asked for the file, so when none is usable the failure names each
// folder with its cause, to be shown rather than lost.
std::expected<std::filesystem::path, std::string> downloads_base_folder(
    std::vector<std::filesystem::path> const& candidates, FolderCheck const& check);

// The line written to standard error for a download that cannot be saved: `file` is the
// name or path it would have had.
std::string download_failure_line(std::string_view file, std::string_view cause);

// The name a page suggested, reduced to one plain file name: control characters
// dropped, only the part after the last '/' or '\\', and never "", "." or "..". A page
// chooses the name, so it must not choose the folder.
std::string safe_download_name(std::string_view suggested_name);

// The file name of a download from its safe name, numbered unless `number` is 0:
// "report.tar.gz" becomes "report (1).tar.gz" (the extension starts at the first full
// stop). Shortened so that the name with the partial suffix fits in longest_file_name
// bytes, or the download would fail: the stem is cut at its end, on a UTF-8 character
// boundary, and the extension kept. An extension of more than 32 bytes is no file type
// worth keeping whole: then the one from the last full stop is kept if short enough, or
// else the name is cut as if it had none.
std::string download_file_name(std::string_view safe_name, std::uint64_t number);

// Where a download is written: `base` joined with download_file_name, numbered from 1 on
// while something exists under the name or its partial name: a link planted under the
// partial name would have the engine write through it, outside `base`.
std::filesystem::path choose_download_destination(
    std::filesystem::path const& base, std::string_view suggested_name, ExistsFn const& exists);

// The real file system's answer for ExistsFn. A dangling link counts as existing; a
// path that cannot be examined does not, so an unreadable folder cannot make the
// numbering run forever (writing there fails instead, and the download with it).
bool path_exists_on_disk(std::filesystem::path const& path);

}
