#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace orvelant {

// What make_folder_private found and did.
struct PrivateFolder {
    enum class Change {
        // Made afresh, readable by this account alone.
        Created,
        // Already readable by this account alone.
        Unchanged,
        // A folder of this account that others could read or enter: now they cannot.
        Tightened,
        // Not a plain folder owned by this account (a link, another owner's folder): not
        // the shell's to change.
        LeftAsItIs,
    };
    Change change { Change::Unchanged };
    // The permission bits it had before being tightened.
    mode_t previous_mode { 0 };
};

// Website data holds session cookies: its folders are for the user alone (0700), as
// browsers keep their profiles. Creates `folder` (its parents as the umask has them) or
// tightens a folder of this account's own that is looser. Fails with the system's cause.
std::expected<PrivateFolder, std::string> make_folder_private(std::filesystem::path const& folder);

// The line standard error gets when a folder was tightened.
std::string tightened_folder_line(std::filesystem::path const& folder, mode_t previous_mode);

}
