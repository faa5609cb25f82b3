#include "shell/writable_folder.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace orvelant {

namespace {

std::string not_a_directory()
{
    return std::make_error_code(std::errc::not_a_directory).message();
}

std::expected<void, std::string> writable_directory(std::filesystem::path const& folder)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return std::unexpected(not_a_directory());
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return std::unexpected(std::generic_category().message(errno));
    return {};
}

}

std::expected<void, std::string> ensure_writable_folder(std::filesystem::path const& folder)
{
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::status(folder, error))) {
        std::filesystem::create_directories(folder, error);
        if (error)
            return std::unexpected(error.message());
    }
    return writable_directory(folder);
}

std::expected<void, std::string> folder_could_be_written(std::filesystem::path const& folder)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(folder, error);
    if (error)
        return std::unexpected(error.message());
    while (true) {
        auto status = std::filesystem::symlink_status(path, error);
        if (std::filesystem::exists(status)) {
            // A link is followed for the final judgement.
            return writable_directory(path);
        }
        if (path == path.parent_path())
            return std::unexpected(std::make_error_code(std::errc::no_such_file_or_directory).message());
        path = path.parent_path();
    }
}

}
