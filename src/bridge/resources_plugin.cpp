#include "bridge/command_arguments.h"
#include "bridge/core_plugins.h"
#include "bridge/page_resources.h"
#include "config/json_value_reading.h"

namespace orvelant {

Plugin make_resources_plugin(PluginEnvironment const& environment)
{
    Plugin plugin { "resources", {} };
    plugin.commands.emplace("close", [&resources = environment.resources](CommandCall call) {
        auto arguments = command_arguments::read(call, command_arguments::required("rid", json_reading::read_u32));
        if (!arguments)
            return call.reply(reply_error(std::move(arguments.error())));
        auto [rid] = *arguments;
        // The nearest owner first: the calling web view, its window, the application.
        for (auto owner : { ResourceOwner::WebView, ResourceOwner::Window, ResourceOwner::Application }) {
            if (auto* table = resources.table(owner, call.web_view); table && table->remove(rid))
                return call.reply(ReplyJson { "null" });
        }
        call.reply(reply_error(invalid_resource_message(rid)));
    });
    return plugin;
}

}
