#pragma once

#include "config/semver.h"

#include <optional>
#include <string>
#include <vector>

namespace orvelant {

// Who the application says it is.
struct AppIdentity {
    std::optional<std::string> product_name;
    std::optional<std::string> executable_name;
    std::optional<std::string> version;
    std::string identifier;
};

// What the shell reports about its own package (name, version, authors...).
struct PackageInfo {
    std::string name;
    SemanticVersion version;
    std::string authors;
    std::string description;
    std::string source_package_name;
};

struct BuildSettings {
    // Used only by development builds; a release build never contacts it.
    std::string development_server_url;
    // The web project's public folder, relative to the shell's source folder.
    std::string front_end_dist;
};

struct BundleSettings {
    std::vector<std::string> icons;
    std::optional<std::string> publisher;
    std::optional<std::string> copyright;
};

// Application-wide switches; all are off in this product.
struct AppSwitches {
    bool tray_icon { false };
    bool macos_private_api { false };
    bool with_global_object { false };
};

}
