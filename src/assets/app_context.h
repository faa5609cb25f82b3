#pragma once

#include "assets/asset_store.h"
#include "config/app_identity.h"
#include "config/default_window_icon.h"
#include "config/security_policy.h"
#include "config/window_definition.h"

#include <memory>
#include <vector>

namespace orvelant {

class CommandAuthority;

// Everything compiled into the shell, built once at start-up and read-only afterwards.
// It sits with the asset store it holds: configuration, below, may not reach the assets,
// and the shell and the bridge, above, read it.
struct AppContext {
    AppIdentity identity;
    PackageInfo package;
    BuildSettings build;
    BundleSettings bundle;
    AppSwitches switches;
    std::vector<WindowDefinition> windows;
    SecurityPolicy security;
    // Shared rather than held by value: it carries a lock, and the context is moved.
    std::shared_ptr<CommandAuthority const> authority;
    AssetStore assets;
    // 32 x 32 RGBA.
    std::span<std::uint8_t const> default_window_icon;
};

}
