#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orvelant {

// A named list of permission references. A reference is either an identifier of the
// same manifest ("allow-title") or a manifest key and an identifier joined by a colon
// ("core:window:default").
struct PermissionSet {
    std::string identifier;
    std::vector<std::string> permissions;

    bool operator==(PermissionSet const&) const = default;
};

// Command names as the plugin knows them ("start_dragging"), without the plugin prefix.
struct Permission {
    std::vector<std::string> commands_allowed;
    std::vector<std::string> commands_denied;

    bool operator==(Permission const&) const = default;
};

// What one plugin offers to capabilities: a default set and, for each of its commands,
// one permission allowing it and one denying it.
struct PermissionManifest {
    std::string key;
    PermissionSet default_set;
    std::map<std::string, Permission> permissions;
};

// "allow-" or "deny-" and the command name with every '_' written as '-'.
std::string allow_permission_for(std::string_view command);
std::string deny_permission_for(std::string_view command);

// The manifests compiled into the shell, one per plugin key ("core", "core:window",
// "log"...). They serve only to resolve the command table.
std::vector<PermissionManifest> compiled_permission_manifests();

}
