#include "bridge/content_type.h"

#include <algorithm>
#include <cctype>

namespace orvelant {

namespace {

bool is_token_char(unsigned char c)
{
    constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
    return std::isalnum(c) || extra.find(static_cast<char>(c)) != std::string_view::npos;
}

bool is_token(std::string_view text)
{
    return !text.empty() && std::ranges::all_of(text, [](char c) { return is_token_char(static_cast<unsigned char>(c)); });
}

std::string_view trim(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "; name=value" pairs; a value is a token or a quoted string.
bool parameters_parse(std::string_view text)
{
    while (!text.empty()) {
        text = trim(text);
        if (text.empty())
            return true;
        if (text.front() != ';')
            return false;
        text = trim(text.substr(1));
        auto equals = text.find('=');
        if (equals == std::string_view::npos || !is_token(trim(text.substr(0, equals))))
            return false;
        text = trim(text.substr(equals + 1));
        if (text.starts_with('"')) {
            std::size_t i = 1;
            for (; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
            if (i >= text.size())
                return false;
            text = text.substr(i + 1);
        } else {
            auto end = text.find(';');
            auto value = trim(text.substr(0, end));
            if (!is_token(value))
                return false;
            text = end == std::string_view::npos ? std::string_view {} : text.substr(end);
        }
    }
    return true;
}

}

bool ParsedMimeType::is_exactly(std::string_view essence) const
{
    return parameters.empty() && type + "/" + subtype == essence;
}

std::optional<ParsedMimeType> parse_mime_type(std::string_view text)
{
    text = trim(text);
    auto slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    auto type = text.substr(0, slash);
    auto rest = text.substr(slash + 1);
    auto semicolon = rest.find(';');
    auto subtype = trim(rest.substr(0, semicolon));
    if (!is_token(type) || !is_token(subtype))
        return std::nullopt;
    std::string_view parameters = semicolon == std::string_view::npos ? std::string_view {} : rest.substr(semicolon);
    if (!parameters_parse(parameters))
        return std::nullopt;
    return ParsedMimeType { lower(type), lower(subtype), std::string(trim(parameters)) };
}

}
