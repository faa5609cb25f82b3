#include "shell/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace orvelant {

namespace {

constexpr mode_t private_mode = S_IRWXU;
constexpr mode_t others_bits = S_IRWXG | S_IRWXO;

std::string system_cause(int error)
{
    return std::generic_category().message(error);
}

}

std::expected<PrivateFolder, std::string> make_folder_private(std::filesystem::path const& folder)
{
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        if (errno != ENOENT)
            return std::unexpected(system_cause(errno));
        std::error_code error;
        if (folder.has_parent_path())
            std::filesystem::create_directories(folder.parent_path(), error);
        if (error)
            return std::unexpected(error.message());
        // Created private from the start: no moment in which another account could open it.
        if (::mkdir(folder.c_str(), private_mode) == 0)
            return PrivateFolder { PrivateFolder::Change::Created, 0 };
        if (errno != EEXIST)
            return std::unexpected(system_cause(errno));
        // Made by someone else in the meantime: judged like any existing folder.
        if (::lstat(folder.c_str(), &status) != 0)
            return std::unexpected(system_cause(errno));
    }
    if (S_ISLNK(status.st_mode))
        return PrivateFolder { PrivateFolder::Change::LeftAsItIs, status.st_mode & 07777 };
    if (!S_ISDIR(status.st_mode))
        return std::unexpected(std::make_error_code(std::errc::not_a_directory).message());
    if (status.st_uid != ::geteuid())
        return PrivateFolder { PrivateFolder::Change::LeftAsItIs, status.st_mode & 07777 };
    if ((status.st_mode & others_bits) == 0)
        return PrivateFolder { PrivateFolder::Change::Unchanged, status.st_mode & 07777 };
    if (::chmod(folder.c_str(), (status.st_mode & 07777 & ~others_bits) | private_mode) != 0)
        return std::unexpected(system_cause(errno));
    return PrivateFolder { PrivateFolder::Change::Tightened, status.st_mode & 07777 };
}

std::string tightened_folder_line(std::filesystem::path const& folder, mode_t previous_mode)
{
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(previous_mode));
    return "Website data in " + folder.string() + " could be read by other accounts (mode " + mode
        + "); it is now private to this account (mode 0700)";
}

}
