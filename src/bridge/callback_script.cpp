#include "bridge/callback_script.h"

#include <charconv>

namespace orvelant {

namespace {

// Escaped text longer than this is not turned into a string literal.
constexpr std::size_t max_string_literal = 1'073'741'821;
constexpr std::size_t inline_literal_limit = 10'240;
constexpr std::string_view callback_prefix = "window.__SHELL_INTERNALS__.runCallback(";
constexpr std::string_view parse_open = "JSON.parse('";
constexpr std::string_view parse_close = "')";

// Scripts are built in place, in one string of their final size: a payload is copied
// once, into the script the engine is handed.
void append_escaped(std::string& out, std::string_view text)
{
    for (char c : text) {
        if (c == '\\' || c == '\'')
            out.push_back('\\');
        out.push_back(c);
    }
}

std::size_t escaped_size(std::string_view text)
{
    std::size_t size = text.size();
    for (char c : text)
        size += c == '\\' || c == '\'';
    return size;
}

void append_bytes_as_json_array(std::string& out, std::string_view bytes)
{
    out.push_back('[');
    char digits[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            out.push_back(',');
        auto [end, error] = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned char>(bytes[i]));
        out.append(digits, end);
    }
    out.push_back(']');
}

// The length of the JSON array append_bytes_as_json_array writes for `bytes`.
std::size_t json_array_size(std::string_view bytes)
{
    std::size_t size = bytes.empty() ? 2 : bytes.size() + 1;
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        size += byte < 10 ? 1 : byte < 100 ? 2 : 3;
    }
    return size;
}

// The script up to its argument, with room for `argument_size` more characters.
std::string callback_head(std::uint32_t id, std::size_t argument_size)
{
    std::string script;
    script.reserve(callback_prefix.size() + 10 + 2 + argument_size + 1);
    script += callback_prefix;
    char digits[10];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, id);
    script.append(digits, end);
    script += ", ";
    return script;
}

}

std::string dump_json(nlohmann::json const& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string escape_single_quoted(std::string_view text)
{
    std::string out;
    out.reserve(escaped_size(text));
    append_escaped(out, text);
    return out;
}

std::string run_callback_script(std::uint32_t id, std::string_view argument)
{
    std::string script = callback_head(id, argument.size());
    script += argument;
    script += ')';
    return script;
}

std::string run_callback_with_json(std::uint32_t id, std::string_view json_text)
{
    if (json_text.size() > inline_literal_limit && (json_text.front() == '{' || json_text.front() == '[')) {
        auto escaped = escaped_size(json_text);
        if (escaped <= max_string_literal) {
            std::string script = callback_head(id, parse_open.size() + escaped + parse_close.size());
            script += parse_open;
            append_escaped(script, json_text);
            script += parse_close;
            script += ')';
            return script;
        }
    }
    return run_callback_script(id, json_text);
}

std::string bytes_as_json_array(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 4 + 2);
    append_bytes_as_json_array(out, bytes);
    return out;
}

std::string reply_script(BridgeReply const& reply, std::uint32_t callback, std::uint32_t error)
{
    if (auto const* json = std::get_if<ReplyJson>(&reply))
        return run_callback_with_json(callback, json->text);
    if (auto const* bytes = std::get_if<RawBytes>(&reply)) {
        // The array's text is JSON like any other reply's and takes the same form; it
        // holds no quote or backslash, so it goes into a literal as it is.
        std::size_t size = json_array_size(bytes->bytes);
        bool parsed = size > inline_literal_limit && size <= max_string_literal;
        std::string script = callback_head(callback, size + (parsed ? parse_open.size() + parse_close.size() : 0));
        if (parsed)
            script += parse_open;
        append_bytes_as_json_array(script, bytes->bytes);
        if (parsed)
            script += parse_close;
        script += ')';
        return script;
    }
    return run_callback_with_json(error, dump_json(std::get<ReplyError>(reply).value));
}

}
