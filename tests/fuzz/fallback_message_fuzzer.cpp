// Messages posted to the script-message handler are page text, read into requests and,
// on failure, echoed into a console.error script and read again for the error callback:
// any input, no crash.

#include "bridge/callback_script.h"
#include "bridge/fallback_message.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<char const*>(data), size);
    auto parsed = orvelant::parse_fallback_message(text, "shell://localhost/");
    if (!parsed) {
        (void)orvelant::dump_json(parsed.error());
        if (auto route = orvelant::refused_message_route(text))
            (void)orvelant::run_callback_with_json(route->error, orvelant::dump_json(parsed.error()));
        return 0;
    }
    if (auto const* json = std::get_if<orvelant::JsonBody>(&parsed->body))
        (void)orvelant::reply_script(orvelant::ReplyJson { json->text() }, parsed->callback, parsed->error);
    return 0;
}
