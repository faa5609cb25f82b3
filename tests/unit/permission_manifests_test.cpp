#include "config/permission_manifests.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvelant {

namespace {

PermissionManifest const* find_manifest(std::vector<PermissionManifest> const& manifests, std::string_view key)
{
    auto found = std::ranges::find(manifests, key, &PermissionManifest::key);
    return found == manifests.end() ? nullptr : &*found;
}

}

TEST(PermissionManifests, ElevenKeysAndTheCoreSetGathersTheOthersInOrder)
{
    auto manifests = compiled_permission_manifests();
    std::vector<std::string> keys;
    for (auto const& manifest : manifests)
        keys.push_back(manifest.key);
    EXPECT_EQ(keys, (std::vector<std::string> { "core", "core:app", "core:event", "core:image", "core:menu", "core:path",
                        "core:resources", "core:tray", "core:webview", "core:window", "log" }));

    auto const* core = find_manifest(manifests, "core");
    ASSERT_TRUE(core);
    EXPECT_EQ(core->default_set, (PermissionSet { "default",
                                     { "core:path:default", "core:event:default", "core:window:default",
                                         "core:webview:default", "core:app:default", "core:image:default",
                                         "core:resources:default", "core:menu:default", "core:tray:default" } }));
    EXPECT_TRUE(core->permissions.empty());
}

TEST(PermissionManifests, EveryCommandHasOneAllowAndOneDenyPermission)
{
    auto manifests = compiled_permission_manifests();
    struct Case {
        char const* key;
        std::size_t commands;
        std::size_t in_default_set;
    };
    Case const cases[] {
        { "core:app", 15, 8 },
        { "core:event", 4, 4 },
        { "core:image", 5, 5 },
        { "core:menu", 22, 22 },
        { "core:path", 8, 8 },
        { "core:resources", 1, 1 },
        { "core:tray", 12, 12 },
        { "core:webview", 18, 4 },
        { "core:window", 78, 28 },
        { "log", 1, 1 },
    };
    for (auto const& [key, commands, in_default_set] : cases) {
        auto const* manifest = find_manifest(manifests, key);
        ASSERT_TRUE(manifest) << key;
        EXPECT_EQ(manifest->permissions.size(), 2 * commands) << key;
        EXPECT_EQ(manifest->default_set.permissions.size(), in_default_set) << key;
        for (auto const& [identifier, permission] : manifest->permissions) {
            auto const& commands_named = identifier.starts_with("allow-") ? permission.commands_allowed : permission.commands_denied;
            auto const& other = identifier.starts_with("allow-") ? permission.commands_denied : permission.commands_allowed;
            ASSERT_EQ(commands_named.size(), 1u) << key << " " << identifier;
            EXPECT_TRUE(other.empty()) << key << " " << identifier;
            auto expected = identifier.starts_with("allow-") ? allow_permission_for(commands_named[0]) : deny_permission_for(commands_named[0]);
            EXPECT_EQ(identifier, expected) << key;
        }
        // The default set only allows, and only through permissions the manifest has.
        for (auto const& reference : manifest->default_set.permissions) {
            EXPECT_TRUE(reference.starts_with("allow-")) << key << " " << reference;
            EXPECT_TRUE(manifest->permissions.contains(reference)) << key << " " << reference;
        }
    }

    auto const* window = find_manifest(manifests, "core:window");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->permissions.at("allow-start-dragging"), (Permission { { "start_dragging" }, {} }));
    EXPECT_EQ(window->permissions.at("deny-start-dragging"), (Permission { {}, { "start_dragging" } }));
    EXPECT_EQ(window->permissions.at("allow-internal-toggle-maximize").commands_allowed,
        std::vector<std::string> { "internal_toggle_maximize" });
}

}
