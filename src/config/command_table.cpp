/*
 * Resolves a capability into tables of allowed and denied commands by expanding its permission
 * references through the permission manifests. CapabilityResolver indexes the manifests by key and
 * splits each reference into a manifest and an identifier. It expands default sets recursively,
 * tracking the open sets to catch cycles. It records each permission's commands under
 * "plugin:<name>|<command>" with the capability's grants. product_command_table resolves the
 * product's capability once and keeps the result, an error included.
 */
#include "config/command_table.h"

#include <algorithm>

namespace orvelant {

namespace {

std::string quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// The page-facing plugin name: core plugins are addressed without their "core:" prefix.
std::string_view plugin_name_of(std::string_view manifest_key)
{
    constexpr std::string_view core_prefix = "core:";
    if (manifest_key.starts_with(core_prefix))
        manifest_key.remove_prefix(core_prefix.size());
    return manifest_key;
}

class CapabilityResolver {
public:
    CapabilityResolver(std::vector<PermissionManifest> const& manifests, Capability const& capability)
        : m_grants(grants_of(capability))
    {
        // The map holds pointers into `manifests` and views of their keys, so they must outlive
        // the resolver; for duplicate keys, emplace keeps the first.
        for (auto const& manifest : manifests)
            m_manifests.emplace(manifest.key, &manifest);
    }

    std::expected<void, std::string> add(std::string_view reference, std::string_view referring_manifest)
    {
        // Manifest keys hold colons themselves ("core:app"), so the identifier is what
        // follows the last one. Without a colon, the reference stays in its own manifest.
        auto colon = reference.rfind(':');
        // "core:app:default" gives key "core:app" and identifier "default". A bare "allow-x" met
        // inside core:app's set stays in core:app. From the capability itself the referring
        // manifest is empty, so a bare reference is refused.
        auto key = colon == std::string_view::npos ? referring_manifest : reference.substr(0, colon);
        auto identifier = colon == std::string_view::npos ? reference : reference.substr(colon + 1);
        if (key.empty())
            return std::unexpected("permission " + quoted(reference) + " names no manifest");
        auto manifest = m_manifests.find(key);
        if (manifest == m_manifests.end())
            return std::unexpected("permission " + quoted(reference) + " names an unknown manifest " + quoted(key));
        auto const& found = *manifest->second;

        // The default set's identifier is checked before the named permissions, so it wins over a
        // permission of the same name.
        if (identifier == found.default_set.identifier)
            return add_set(found);
        auto permission = found.permissions.find(std::string(identifier));
        if (permission == found.permissions.end())
            return std::unexpected("manifest " + quoted(key) + " has no permission " + quoted(identifier));
        auto plugin = plugin_name_of(found.key);
        for (auto const& command : permission->second.commands_allowed)
            grant(m_table.allowed, plugin, command);
        for (auto const& command : permission->second.commands_denied)
            grant(m_table.denied, plugin, command);
        return {};
    }

    ResolvedCommandTable take_table() { return std::move(m_table); }

private:
    static std::vector<CommandGrant> grants_of(Capability const& capability)
    {
        std::vector<CommandGrant> grants;
        auto grant_for = [&](GrantContext context) {
            return CommandGrant { .scope = std::nullopt, .windows = capability.windows, .webviews = capability.webviews, .context = std::move(context) };
        };
        // There is one grant per page kind: a local grant when the capability covers local pages,
        // plus one per remote URL. All of them share its window and webview patterns and have no
        // scope.
        if (capability.local)
            grants.push_back(grant_for(LocalContext {}));
        for (auto const& url : capability.remote_urls)
            grants.push_back(grant_for(RemoteContext { url }));
        return grants;
    }

    std::expected<void, std::string> add_set(PermissionManifest const& manifest)
    {
        // Cycles are detected by the set's full name, its manifest key plus its identifier.
        auto name = manifest.key + ":" + manifest.default_set.identifier;
        if (std::ranges::find(m_open_sets, name) != m_open_sets.end())
            return std::unexpected("permission set " + quoted(name) + " includes itself");
        m_open_sets.push_back(name);
        for (auto const& reference : manifest.default_set.permissions) {
            // References inside the set resolve relative to this manifest, so bare identifiers
            // stay in it.
            if (auto added = add(reference, manifest.key); !added)
                return added;
        }
        m_open_sets.pop_back();
        return {};
    }

    // A command reached along two paths of the same capability still gets one grant.
    void grant(CommandGrants& table, std::string_view plugin, std::string const& command)
    {
        // A capability that names no page grants nothing, and an entry is never empty.
        if (m_grants.empty())
            return;
        // Plugin "core:window" with command "close" becomes the key "plugin:window|close".
        auto& grants = table["plugin:" + std::string(plugin) + "|" + command];
        for (auto const& added : m_grants) {
            if (std::ranges::find(grants, added) == grants.end())
                grants.push_back(added);
        }
    }

    std::map<std::string_view, PermissionManifest const*> m_manifests;
    std::vector<CommandGrant> m_grants;
    // The sets being expanded, outermost first: a set found here again is a cycle.
    std::vector<std::string> m_open_sets;
    ResolvedCommandTable m_table;
};

}

Capability product_capability()
{
    return {
        .identifier = "default",
        .windows = { "main" },
        .webviews = {},
        .local = true,
        .remote_urls = {},
        .permissions = { "core:default" },
    };
}

std::expected<ResolvedCommandTable, std::string> resolve_capability(
    std::vector<PermissionManifest> const& manifests, Capability const& capability)
{
    CapabilityResolver resolver(manifests, capability);
    for (auto const& reference : capability.permissions) {
        // Top-level references have no referring manifest, so each must name its manifest
        // explicitly.
        if (auto added = resolver.add(reference, {}); !added)
            return std::unexpected("capability " + quoted(capability.identifier) + ": " + added.error());
    }
    return resolver.take_table();
}

std::expected<ResolvedCommandTable, std::string> const& product_command_table()
{
    // The table is resolved on the first call, with thread-safe static initialisation, and then
    // cached, so an error is returned again on every later call.
    static auto const table = resolve_capability(compiled_permission_manifests(), product_capability());
    return table;
}

}
