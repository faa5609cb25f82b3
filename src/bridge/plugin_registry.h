#pragma once

#include "bridge/bridge_host.h"
#include "bridge/bridge_request.h"
#include "config/command_table.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvelant {

// One admitted command call, handed to its plugin on the main thread. The handler owns
// the call: it answers through `reply`, now or later from any thread.
struct CommandCall {
    WebViewId web_view { 0 };
    WebViewLabels labels;
    // The command name alone, without the plugin's prefix.
    std::string command;
    BridgeRequest request;
    std::vector<CommandGrant> grants;
    ReplySink reply;
};

using CommandHandler = std::function<void(CommandCall)>;

// A named table of commands.
struct Plugin {
    std::string name;
    std::map<std::string, CommandHandler, std::less<>> commands;
};

// The plugins pages can reach, by name. Registered while the application is built; the
// lock lets commands look plugins up from any thread.
class PluginRegistry {
public:
    // False when a plugin of that name is registered already.
    bool add(Plugin);
    std::shared_ptr<Plugin const> find(std::string_view name) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Plugin const>> m_plugins;
};

}
