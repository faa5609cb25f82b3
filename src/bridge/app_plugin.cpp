#include "bridge/bundle_marker.h"
#include "bridge/core_plugins.h"
#include "assets/app_context.h"

namespace orvelant {

namespace {

CommandHandler constant(nlohmann::json const& value)
{
    return [text = value.dump()](CommandCall call) { call.reply(ReplyJson { text }); };
}

}

Plugin make_app_plugin(PluginEnvironment const& environment)
{
    auto const& context = environment.context;
    Plugin plugin { "app", {} };
    plugin.commands.emplace("name", constant(context.package.name));
    plugin.commands.emplace("version", constant(context.package.version.to_string()));
    plugin.commands.emplace("identifier", constant(context.identity.identifier));
    plugin.commands.emplace("shell_version", constant(ORVELANT_SHELL_VERSION));
    plugin.commands.emplace("bundle_type", [](CommandCall call) {
        auto kind = bundle_kind(read_bundle_marker());
        call.reply(ReplyJson { kind ? nlohmann::json(*kind).dump() : "null" });
    });
    plugin.commands.emplace("supports_multiple_windows", constant(true));
    return plugin;
}

}
