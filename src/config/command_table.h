#pragma once

#include "config/permission_manifests.h"

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orvelant {

// Pages served by the shell's own app scheme.
struct LocalContext {
    bool operator==(LocalContext const&) const = default;
};

// Remote pages whose URL matches the pattern, kept as the capability wrote it.
struct RemoteContext {
    std::string url_pattern;

    bool operator==(RemoteContext const&) const = default;
};

using GrantContext = std::variant<LocalContext, RemoteContext>;

// Where one command may be used from.
struct CommandGrant {
    // Names an entry of the command scopes, when the command is scoped.
    std::optional<std::uint64_t> scope;
    // Glob patterns, matched case-sensitively against the whole label.
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
    GrantContext context;

    bool operator==(CommandGrant const&) const = default;
};

// No permission of this build carries a scope; the tables exist so a scoped grant has
// somewhere to point.
struct CommandScope {
    bool operator==(CommandScope const&) const = default;
};

// Keyed by the full command identifier ("plugin:window|title"), in byte order.
// std::less<> lets a lookup take the identifier as the page sent it, without a copy.
using CommandGrants = std::map<std::string, std::vector<CommandGrant>, std::less<>>;

// What the access check reads at run time; the manifests are not consulted again.
struct ResolvedCommandTable {
    CommandGrants allowed;
    CommandGrants denied;
    std::map<std::uint64_t, CommandScope> command_scopes;
    // Keyed by plugin key.
    std::map<std::string, CommandScope> global_scopes;
    // Set when the application guards commands of its own; then even a local page's
    // application command is checked.
    bool application_acl { false };
};

// Which pages, in which windows, get which permissions.
struct Capability {
    std::string identifier;
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
    bool local { true };
    std::vector<std::string> remote_urls;
    // References as in a permission set: "core:default", "core:window:allow-title".
    std::vector<std::string> permissions;
};

// The product's one capability: the core plugins' default sets, for local pages in the
// main window.
Capability product_capability();

// Expands the capability's permission references through the manifests into a table of
// grants keyed "plugin:<plugin>|<command>", the plugin being the manifest key without a
// leading "core:". Fails on a reference to a manifest or permission that does not exist,
// and on a set that includes itself.
std::expected<ResolvedCommandTable, std::string> resolve_capability(
    std::vector<PermissionManifest> const& manifests, Capability const& capability);

// The product capability resolved against the compiled manifests, once per process.
std::expected<ResolvedCommandTable, std::string> const& product_command_table();

}
