/*
 * Builds the image plugin's command table. new stores page-supplied pixels as an Image in the
 * calling web view's resource table and answers with its id, and rgba and size look an image up by
 * that id. from_bytes and from_path reply with an error on every call. Handlers capture the
 * environment's resources by reference, so the plugin must not outlive them.
 */
#include "bridge/command_arguments.h"
#include "bridge/core_plugins.h"
#include "bridge/image_resource.h"
#include "bridge/page_resources.h"
#include "config/json_value_reading.h"

namespace orvelant {

namespace {

using nlohmann::json;
using namespace command_arguments;

// This build decodes no image files: the commands that would are answered at once.
CommandHandler without_decoding(std::string_view command)
{
    // The message is built once, when the handler is made, not on each call.
    return [message = std::string(command) + " is only available when PNG or ICO image decoding is built in"](CommandCall call) {
        call.reply(reply_error(message));
    };
}

// The image `rid` names in the calling web view's table.
std::expected<std::shared_ptr<Image>, std::string> find_image(PageResources& resources, CommandCall const& call)
{
    auto arguments = read(call, required("rid", json_reading::read_u32));
    if (!arguments)
        return std::unexpected(std::move(arguments.error()));
    auto [rid] = *arguments;
    auto* table = resources.table(ResourceOwner::WebView, call.web_view);
    // A missing table and an id that yields no Image both end in the same invalid-resource
    // message.
    auto image = table ? table->get_as<Image>(rid) : nullptr;
    if (!image)
        return std::unexpected(invalid_resource_message(rid));
    return image;
}

}

Plugin make_image_plugin(PluginEnvironment const& environment)
{
    auto& resources = environment.resources;
    Plugin plugin { "image", {} };
    plugin.commands.emplace("new", [&resources](CommandCall call) {
        auto arguments = read(call, required("rgba", json_reading::read_bytes), required("width", json_reading::read_u32),
            required("height", json_reading::read_u32));
        if (!arguments)
            return call.reply(reply_error(std::move(arguments.error())));
        // Arguments and pixel count are checked before the web view's table is looked up, so a
        // malformed call from a web view that is gone reports the argument fault.
        auto& [rgba, width, height] = *arguments;
        auto image = make_image(std::move(rgba), width, height);
        if (!image)
            return call.reply(reply_error(invalid_args("rgba", call.command, image.error())));
        auto* table = resources.table(ResourceOwner::WebView, call.web_view);
        if (!table)
            return call.reply(reply_error("webview not found"));
        auto rid = table->add(std::make_shared<Image>(std::move(*image)));
        // The reply is the bare resource id as a JSON number, which rgba and size later take as
        // rid.
        call.reply(ReplyJson { json(rid).dump() });
    });
    plugin.commands.emplace("from_bytes", without_decoding("from_bytes"));
    plugin.commands.emplace("from_path", without_decoding("from_path"));
    plugin.commands.emplace("rgba", [&resources](CommandCall call) {
        auto image = find_image(resources, call);
        if (!image)
            return call.reply(reply_error(std::move(image.error())));
        // The pixels go back as a JSON array of numbers, one per byte and so four per pixel.
        call.reply(ReplyJson { json((*image)->rgba).dump() });
    });
    plugin.commands.emplace("size", [&resources](CommandCall call) {
        auto image = find_image(resources, call);
        if (!image)
            return call.reply(reply_error(std::move(image.error())));
        // Answered as an object, e.g. {"width":2,"height":3} for a 2 x 3 image.
        call.reply(ReplyJson { json { { "width", (*image)->width }, { "height", (*image)->height } }.dump() });
    });
    return plugin;
}

}
