#include "bridge/template_fill.h"

#include <algorithm>
#include <vector>

namespace orvelant {

namespace {

constexpr std::string_view json_prefix = "__TEMPLATE_";
constexpr std::string_view raw_prefix = "__RAW_";

bool is_word_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// The start of the next placeholder from `from`: a prefix that does not continue a word.
std::size_t next_placeholder(std::string_view text, std::size_t from)
{
    while (from < text.size()) {
        std::size_t found = std::min(text.find(json_prefix, from), text.find(raw_prefix, from));
        if (found == std::string_view::npos || found == 0 || !is_word_character(text[found - 1]))
            return found;
        from = found + 1;
    }
    return std::string_view::npos;
}

// The JSON text as a JavaScript string literal between single quotes, parsed at run time.
void append_json_parse(std::string& out, std::string_view json)
{
    out += "JSON.parse('";
    for (char c : json) {
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
    out += "')";
}

}

std::expected<std::string, std::string> fill_template(std::string_view text, std::span<TemplateValue const> values)
{
    std::vector<bool> used(values.size(), false);
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t start = next_placeholder(text, 0); start != std::string_view::npos;
        start = next_placeholder(text, copied)) {
        std::size_t end = start;
        while (end < text.size() && is_word_character(text[end]))
            ++end;
        std::string_view name = text.substr(start, end - start);
        auto value = std::ranges::find(values, name, &TemplateValue::name);
        if (value == values.end())
            return std::unexpected("the placeholder " + std::string(name) + " has no value");
        auto index = static_cast<std::size_t>(value - values.begin());
        if (used[index])
            return std::unexpected("the placeholder " + std::string(name) + " occurs more than once");
        used[index] = true;
        out.append(text.substr(copied, start - copied));
        if (name.starts_with(json_prefix))
            append_json_parse(out, value->value);
        else
            out += value->value;
        copied = end;
    }
    out.append(text.substr(copied));
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (!used[index])
            return std::unexpected("the template has no placeholder " + std::string(values[index].name));
    }
    return out;
}

}
