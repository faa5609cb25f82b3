#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace orvelant {

// Makes sure new files can be made in `folder`: creates it (and its parents) when missing,
// then checks that it is a folder the process may write to. Fails with the system's
// cause ("Not a directory", "Permission denied", ...).
std::expected<void, std::string> ensure_writable_folder(std::filesystem::path const& folder);

// The same judgement without creating anything: a missing folder passes when the nearest
// part of its path that exists is a folder the process may write to.
std::expected<void, std::string> folder_could_be_written(std::filesystem::path const& folder);

}
