#include "config/bounded_json.h"

#include <nlohmann/json.hpp>

namespace orvelant {

std::size_t json_nesting_depth(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
            continue;
        }
        switch (c) {
        case '"':
            in_string = true;
            break;
        case '[':
        case '{':
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit)
                    return deepest;
            }
            break;
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return deepest;
}

std::string json_too_deep_message()
{
    return "JSON nested deeper than " + std::to_string(max_json_depth) + " levels";
}

std::expected<nlohmann::json, std::string> parse_bounded_json(std::string_view text)
{
    if (json_nesting_depth(text) > max_json_depth)
        return std::unexpected(json_too_deep_message());
    try {
        return nlohmann::json::parse(text);
    } catch (nlohmann::json::exception const& error) {
        return std::unexpected(std::string(error.what()));
    }
}

}
