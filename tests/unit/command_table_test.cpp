#include "config/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvelant {

namespace {

CommandGrant local_grant(std::vector<std::string> windows, std::vector<std::string> webviews = {})
{
    return { .scope = std::nullopt, .windows = std::move(windows), .webviews = std::move(webviews), .context = LocalContext {} };
}

PermissionManifest manifest(std::string key, std::vector<std::string> default_set, std::vector<std::string> commands)
{
    PermissionManifest result { .key = std::move(key), .default_set = { "default", std::move(default_set) } };
    for (auto const& command : commands) {
        result.permissions[allow_permission_for(command)].commands_allowed.push_back(command);
        result.permissions[deny_permission_for(command)].commands_denied.push_back(command);
    }
    return result;
}

// A small world: "core" gathers "core:a" and "core:b"; "core:b" pulls in part of
// "core:a" again, so "core:default" reaches core:a's "one" along two paths.
std::vector<PermissionManifest> small_manifests()
{
    return {
        manifest("core", { "core:a:default", "core:b:default" }, {}),
        manifest("core:a", { "allow-one" }, { "one", "two_words" }),
        manifest("core:b", { "allow-three", "core:a:allow-one" }, { "three" }),
        manifest("extra", { "allow-four" }, { "four" }),
        manifest("loop", { "default" }, {}),
    };
}

Capability capability_with(std::vector<std::string> permissions)
{
    return { .identifier = "test", .windows = { "main" }, .webviews = { "panel" }, .local = true, .remote_urls = {},
        .permissions = std::move(permissions) };
}

std::vector<std::string> keys_of(CommandGrants const& grants)
{
    std::vector<std::string> keys;
    for (auto const& [key, _] : grants)
        keys.push_back(key);
    return keys;
}

}

TEST(ProductCommandTable, NinetyTwoLocalGrantsForTheMainWindow)
{
    auto const& table = product_command_table();
    ASSERT_TRUE(table) << table.error();
    EXPECT_EQ(table->allowed.size(), 92u);
    EXPECT_TRUE(table->denied.empty());
    EXPECT_TRUE(table->command_scopes.empty());
    EXPECT_TRUE(table->global_scopes.empty());
    EXPECT_FALSE(table->application_acl);
    for (auto const& [command, grants] : table->allowed)
        EXPECT_EQ(grants, std::vector { local_grant({ "main" }) }) << command;

    struct Case {
        char const* plugin;
        std::size_t commands;
    };
    Case const cases[] {
        { "app", 8 }, { "event", 4 }, { "image", 5 }, { "menu", 22 }, { "path", 8 },
        { "resources", 1 }, { "tray", 12 }, { "webview", 4 }, { "window", 28 },
    };
    for (auto const& [plugin, commands] : cases) {
        auto prefix = "plugin:" + std::string(plugin) + "|";
        auto count = std::ranges::count_if(table->allowed, [&](auto const& entry) { return entry.first.starts_with(prefix); });
        EXPECT_EQ(count, static_cast<std::ptrdiff_t>(commands)) << plugin;
    }
}

TEST(ProductCommandTable, OnlyTheDefaultSetsHaveEntries)
{
    auto const& table = product_command_table();
    ASSERT_TRUE(table) << table.error();
    struct Case {
        char const* command;
        bool granted;
    };
    Case const cases[] {
        { "plugin:window|internal_toggle_maximize", true },
        { "plugin:window|title", true },
        { "plugin:app|shell_version", true },
        { "plugin:menu|set_as_windows_menu_for_nsapp", true },
        { "plugin:resources|close", true },
        { "plugin:window|start_dragging", false },
        { "plugin:window|close", false },
        { "plugin:webview|print", false },
        { "plugin:webview|set_webview_zoom", false },
        { "plugin:app|app_hide", false },
        { "plugin:log|log", false },
        { "plugin:core:window|title", false },
    };
    for (auto const& [command, granted] : cases)
        EXPECT_EQ(table->allowed.contains(command), granted) << command;
}

TEST(ResolveCapability, ExpandsSetsAcrossManifests)
{
    auto table = resolve_capability(small_manifests(), capability_with({ "core:default", "extra:deny-four" }));
    ASSERT_TRUE(table) << table.error();
    EXPECT_EQ(keys_of(table->allowed), (std::vector<std::string> { "plugin:a|one", "plugin:b|three" }));
    // Reached along two paths, granted once.
    EXPECT_EQ(table->allowed.at("plugin:a|one"), std::vector { local_grant({ "main" }, { "panel" }) });
    // Only "core:" comes off a manifest key.
    EXPECT_EQ(keys_of(table->denied), std::vector<std::string> { "plugin:extra|four" });
}

TEST(ResolveCapability, GrantsFollowTheCapabilitysContexts)
{
    auto capability = capability_with({ "core:a:allow-two-words" });
    capability.local = false;
    capability.remote_urls = { "https://a.example/*", "https://b.example/" };
    auto table = resolve_capability(small_manifests(), capability);
    ASSERT_TRUE(table) << table.error();
    auto const& grants = table->allowed.at("plugin:a|two_words");
    ASSERT_EQ(grants.size(), 2u);
    EXPECT_EQ(grants[0].context, GrantContext { RemoteContext { "https://a.example/*" } });
    EXPECT_EQ(grants[1].context, GrantContext { RemoteContext { "https://b.example/" } });

    // A capability for no page at all leaves no empty entries behind.
    capability.remote_urls.clear();
    table = resolve_capability(small_manifests(), capability);
    ASSERT_TRUE(table) << table.error();
    EXPECT_TRUE(table->allowed.empty());
}

TEST(ResolveCapability, UnknownReferencesAreErrors)
{
    struct Case {
        std::vector<std::string> permissions;
        char const* error;
    };
    Case const cases[] {
        { { "nowhere:default" }, "capability \"test\": permission \"nowhere:default\" names an unknown manifest \"nowhere\"" },
        { { "core:a:allow-nine" }, "capability \"test\": manifest \"core:a\" has no permission \"allow-nine\"" },
        { { "core:a:allow-two_words" }, "capability \"test\": manifest \"core:a\" has no permission \"allow-two_words\"" },
        { { "core:a:Default" }, "capability \"test\": manifest \"core:a\" has no permission \"Default\"" },
        { { "allow-one" }, "capability \"test\": permission \"allow-one\" names no manifest" },
        { { "core:default", "core:b:nothing" }, "capability \"test\": manifest \"core:b\" has no permission \"nothing\"" },
        { { "loop:default" }, "capability \"test\": permission set \"loop:default\" includes itself" },
    };
    for (auto const& [permissions, error] : cases) {
        auto table = resolve_capability(small_manifests(), capability_with(permissions));
        ASSERT_FALSE(table) << permissions.back();
        EXPECT_EQ(table.error(), error);
    }
}

}
