#include "bridge/bridge.h"
#include "bridge/command_arguments.h"
#include "bridge/core_plugins.h"
#include "bridge/resource_table.h"
#include "config/json_value_reading.h"

namespace orvelant {

Plugin make_resources_plugin(PluginEnvironment const& environment)
{
    Plugin plugin { "resources", {} };
    plugin.commands.emplace("close", [&bridge = environment.bridge](CommandCall call) {
        auto rid = command_arguments::required(call, "rid", json_reading::read_u32);
        if (!rid) {
            call.reply(reply_error(rid.error()));
            return;
        }
        // The nearest owner first: the calling web view, its window, the application.
        for (auto owner : { ResourceOwner::WebView, ResourceOwner::Window, ResourceOwner::Application }) {
            if (auto* table = bridge.host().resources(owner, call.web_view); table && table->remove(*rid)) {
                call.reply(ReplyJson { "null" });
                return;
            }
        }
        call.reply(reply_error(invalid_resource_message(*rid)));
    });
    return plugin;
}

}
