#include "bridge/dispatch_gate.h"

#include "bridge/channel.h"
#include "config/caller_origin.h"
#include "config/command_authority.h"

namespace orvelant {

namespace {

constexpr std::string_view plugin_prefix = "plugin:";

}

std::optional<PluginCommandName> split_plugin_command(std::string_view identifier)
{
    if (!identifier.starts_with(plugin_prefix))
        return std::nullopt;
    auto rest = identifier.substr(plugin_prefix.size());
    auto bar = rest.find('|');
    if (bar == std::string_view::npos)
        return PluginCommandName { rest, {} };
    auto command = rest.substr(bar + 1);
    return PluginCommandName { rest.substr(0, bar), command.substr(0, command.find('|')) };
}

DispatchGate::DispatchGate(CommandAuthority const& authority, PluginRegistry const& plugins)
    : m_authority(authority)
    , m_plugins(plugins)
{
}

void DispatchGate::dispatch(WebViewId web_view, WebViewLabels labels, BridgeRequest request, ReplySink reply)
{
    auto origin = classify_origin(request.url);
    // The labels were read before the authority's lock is taken, so the two locks never
    // nest; the whole identifier is what the authority looks up.
    auto grants = m_authority.check_access(request.cmd, labels.window, labels.web_view, origin);
    auto name = split_plugin_command(request.cmd);

    bool checked = name || !std::holds_alternative<LocalOrigin>(origin) || m_authority.application_acl();
    if (checked && request.cmd != channel_fetch_command && !grants) {
        reply(reply_error("Command " + request.cmd + " not allowed by ACL"));
        return;
    }
    if (!name) {
        // This build defines no application commands.
        reply(reply_error("Command " + request.cmd + " not found"));
        return;
    }
    auto plugin = m_plugins.find(name->plugin);
    if (!plugin) {
        reply(reply_error("plugin " + std::string(name->plugin) + " not found"));
        return;
    }
    auto command = plugin->commands.find(name->command);
    if (command == plugin->commands.end()) {
        reply(reply_error("Command " + std::string(name->command) + " not found"));
        return;
    }
    CommandCall call {
        .web_view = web_view,
        .labels = std::move(labels),
        .command = std::string(name->command),
        .request = std::move(request),
        .grants = grants ? std::move(*grants) : std::vector<CommandGrant> {},
        .reply = std::move(reply),
    };
    command->second(std::move(call));
}

}
