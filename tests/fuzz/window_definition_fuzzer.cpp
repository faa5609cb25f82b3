// The options object of the window-creating commands is page text: any input becomes a
// definition, and that definition a window's and web view's options, or it is refused with
// an error text that can be sent back to the page. Never a crash, never a data directory
// outside the application's data folder.

#include "config/url_origin.h"
#include "config/window_definition.h"
#include "shell/options_from_definition.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

bool is_valid_utf8(std::string_view text)
{
    try {
        (void)nlohmann::json(std::string(text)).dump();
        return true;
    } catch (nlohmann::json::exception const&) {
        return false;
    }
}

// Text the page receives. Out of valid UTF-8 input only valid UTF-8 may come (the JSON
// reader's own errors quote invalid input back, which the bridge replaces when sending).
void send_to_page(std::string const& text, bool input_is_utf8)
{
    if (input_is_utf8)
        (void)nlohmann::json(text).dump();
    else
        (void)nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    bool const input_is_utf8 = is_valid_utf8(text);
    auto parsed = orvelant::parse_window_definition(text);
    if (!parsed) {
        send_to_page(parsed.error(), input_is_utf8);
        return 0;
    }
    (void)orvelant::window_options_from(*parsed, {});
    std::filesystem::path const data_folder = "/data/com.orvelant.app";
    auto web_view = orvelant::web_view_options_from(*parsed, { data_folder });
    if (!web_view) {
        send_to_page(web_view.error(), input_is_utf8);
        return 0;
    }
    (void)orvelant::window_origin_of(web_view->url);
    if (parsed->data_directory && std::filesystem::path(*parsed->data_directory).is_relative()) {
        auto const& directory = web_view->data_directory.value();
        bool const inside = std::ranges::mismatch(data_folder, directory).in1 == data_folder.end()
            && std::ranges::none_of(directory, [](auto const& part) { return part == ".."; });
        if (!inside)
            __builtin_trap();
    }
    return 0;
}
