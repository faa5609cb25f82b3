#pragma once

#include "bridge/plugin_registry.h"

#include <string>
#include <string_view>

namespace orvelant {

class CommandAuthority;

// A plugin command's identifier split as the gate reads it: "plugin:NAME|COMMAND", a
// third "|" piece ignored, no bar giving an empty command.
struct PluginCommandName {
    std::string_view plugin;
    std::string_view command;
};
std::optional<PluginCommandName> split_plugin_command(std::string_view identifier);

// Admits or refuses every request that passed the transport, and hands admitted plugin
// commands to their plugin. Main thread.
class DispatchGate {
public:
    DispatchGate(CommandAuthority const&, PluginRegistry const&);

    void dispatch(WebViewId, WebViewLabels, BridgeRequest, ReplySink);

private:
    CommandAuthority const& m_authority;
    PluginRegistry const& m_plugins;
};

}
