#include "startup/build_context.h"

#include "config/command_authority.h"
#include "config/main_window.h"
#include "config/product_hosts.h"
#include "config/product_identity.h"

namespace orvelant {

ContextSource product_context_source()
{
    return {
        .main_window_url = product_hosts::main_window_url,
        .development_server_url = product_hosts::development_server_url,
        .package_version = product_identity::version,
    };
}

std::expected<AppContext, std::string> build_context(ContextSource const& source, AssetTable assets)
{
    auto main_url = parse_external_url(source.main_window_url);
    if (!main_url)
        return std::unexpected(main_url.error());
    if (auto dev_url = parse_external_url(source.development_server_url); !dev_url)
        return std::unexpected(dev_url.error());
    auto version = parse_semantic_version(source.package_version);
    if (!version)
        return std::unexpected(version.error());
    auto const& command_table = product_command_table();
    if (!command_table)
        return std::unexpected(command_table.error());

    // The identity reports the package's version: one text, parsed once.
    std::string identity_version = version->to_string();
    AppContext context {
        .identity = { .product_name = product_identity::product_name, .executable_name = std::nullopt,
            .version = std::move(identity_version), .identifier = product_identity::identifier },
        .package = { .name = product_identity::product_name, .version = std::move(*version), .authors = product_identity::authors,
            .description = product_identity::description, .source_package_name = product_identity::source_package_name },
        .build = { .development_server_url = source.development_server_url, .front_end_dist = "../public" },
        .bundle = { .icons = { "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico" },
            .publisher = std::nullopt, .copyright = std::nullopt },
        .switches = {},
        .windows = { main_window_definition(std::move(*main_url)) },
        .security = product_security_policy(),
        .authority = std::make_shared<CommandAuthority const>(*command_table),
        .assets = AssetStore(std::move(assets)),
        .default_window_icon = default_window_icon(),
    };
    return context;
}

}
