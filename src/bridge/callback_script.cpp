#include "bridge/callback_script.h"

#include <charconv>

namespace orvelant {

namespace {

// Escaped text longer than this is not turned into a string literal.
constexpr std::size_t max_string_literal = 1'073'741'821;
constexpr std::size_t inline_literal_limit = 10'240;

}

std::string dump_json(nlohmann::json const& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string escape_single_quoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (char c : text) {
        if (c == '\\' || c == '\'')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::string run_callback_script(std::uint32_t id, std::string_view argument)
{
    std::string script = "window.__SHELL_INTERNALS__.runCallback(";
    script.reserve(script.size() + argument.size() + 16);
    script += std::to_string(id);
    script += ", ";
    script += argument;
    script += ")";
    return script;
}

std::string run_callback_with_json(std::uint32_t id, std::string_view json_text)
{
    if (json_text.size() > inline_literal_limit && (json_text.front() == '{' || json_text.front() == '[')) {
        std::string escaped = escape_single_quoted(json_text);
        if (escaped.size() <= max_string_literal)
            return run_callback_script(id, "JSON.parse('" + escaped + "')");
    }
    return run_callback_script(id, json_text);
}

std::string bytes_as_json_array(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 4 + 2);
    out.push_back('[');
    char digits[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            out.push_back(',');
        auto [end, error] = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned char>(bytes[i]));
        out.append(digits, end);
    }
    out.push_back(']');
    return out;
}

std::string reply_script(BridgeReply const& reply, std::uint32_t callback, std::uint32_t error)
{
    if (auto const* json = std::get_if<ReplyJson>(&reply))
        return run_callback_with_json(callback, json->text);
    if (auto const* bytes = std::get_if<RawBytes>(&reply))
        return run_callback_script(callback, bytes_as_json_array(bytes->bytes));
    return run_callback_with_json(error, dump_json(std::get<ReplyError>(reply).value));
}

}
