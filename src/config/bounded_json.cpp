#include "config/bounded_json.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace orvelant {

namespace {

// nlohmann's value for a document simdjson has read, built as nlohmann's own parser
// builds it: non-negative integers unsigned, a repeated key's last value kept. Recursive:
// the caller has bounded the depth.
nlohmann::json to_value(simdjson::dom::element element)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::ARRAY: {
        simdjson::dom::array items = element.get_array().value_unsafe();
        nlohmann::json array = nlohmann::json::array();
        auto& values = array.get_ref<nlohmann::json::array_t&>();
        values.reserve(items.size());
        for (simdjson::dom::element item : items)
            values.push_back(to_value(item));
        return array;
    }
    case Type::OBJECT: {
        simdjson::dom::object members = element.get_object().value_unsafe();
        nlohmann::json object = nlohmann::json::object();
        auto& map = object.get_ref<nlohmann::json::object_t&>();
        for (auto [key, value] : members)
            map.insert_or_assign(std::string(key), to_value(value));
        return object;
    }
    case Type::INT64: {
        std::int64_t number = element.get_int64().value_unsafe();
        if (number >= 0)
            return static_cast<std::uint64_t>(number);
        return number;
    }
    case Type::UINT64:
        return element.get_uint64().value_unsafe();
    case Type::DOUBLE:
        return element.get_double().value_unsafe();
    case Type::STRING:
        return std::string(element.get_string().value_unsafe());
    case Type::BOOL:
        return element.get_bool().value_unsafe();
    case Type::NULL_VALUE:
        break;
    }
    return nullptr;
}

// Whether `text` may hold the integer -0, which nlohmann's parser keeps as a signed zero
// and simdjson gives as plain 0. Looks only at the characters around each "-0", so a
// string such as "a,-0" also answers yes: that costs only the slower parser.
bool may_hold_negative_zero(std::string_view text)
{
    for (auto at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
        char before = at == 0 ? ' ' : text[at - 1];
        char after = at + 2 < text.size() ? text[at + 2] : ' ';
        bool starts_value = before == '[' || before == ',' || before == ':' || before == ' ' || before == '\t' || before == '\n' || before == '\r';
        bool ends_integer = after != '.' && after != 'e' && after != 'E' && (after < '0' || after > '9');
        if (starts_value && ends_integer)
            return true;
    }
    return false;
}

}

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

namespace {

// simdjson reads in blocks that may run past the end of the text; without that much
// readable room after it, it reads a padded copy.
bool in_place(std::size_t readable_past_end)
{
    return readable_past_end >= simdjson::SIMDJSON_PADDING;
}

// The texts the faster reader leaves: nlohmann's values, or its error text.
std::expected<nlohmann::json, std::string> parse_with_nlohmann(std::string_view text)
{
    try {
        return nlohmann::json::parse(text);
    } catch (nlohmann::json::exception const& error) {
        return std::unexpected(std::string(error.what()));
    }
}

// simdjson reads several times faster than nlohmann's parser, which would be most of what
// a large payload costs the bridge. Anything it refuses goes to nlohmann's parser, so that
// what is accepted, and the error text of what is not, stay nlohmann's: a number too large
// for 64 bits, for one, nlohmann reads as a double.
// The depth rule, then simdjson's document of `text` (held by `parser`), or nothing when
// the text is for nlohmann's parser.
std::expected<std::optional<simdjson::dom::element>, std::string> read_fast(simdjson::dom::parser& parser, std::string_view text,
    std::size_t readable_past_end)
{
    if (json_nesting_depth(text) > max_json_depth)
        return std::unexpected(json_too_deep_message());
    if (may_hold_negative_zero(text))
        return std::nullopt;
    auto document = parser.parse(text.data(), text.size(), !in_place(readable_past_end));
    if (document.error())
        return std::nullopt;
    return document.value_unsafe();
}

}

std::expected<nlohmann::json, std::string> parse_bounded_json(std::string_view text)
{
    simdjson::dom::parser parser;
    auto root = read_fast(parser, text, 0);
    if (!root)
        return std::unexpected(std::move(root.error()));
    if (*root)
        return to_value(**root);
    return parse_with_nlohmann(text);
}

std::expected<std::optional<nlohmann::json>, std::string> check_bounded_json(std::string_view text, std::size_t readable_past_end)
{
    simdjson::dom::parser parser;
    auto root = read_fast(parser, text, readable_past_end);
    if (!root)
        return std::unexpected(std::move(root.error()));
    if (*root)
        return std::nullopt;
    return parse_with_nlohmann(text);
}

std::expected<JsonWithMemberText, std::string> parse_bounded_json_keeping_text_of(std::string_view text, std::string_view name)
{
    simdjson::dom::parser parser;
    auto root = read_fast(parser, text, 0);
    if (!root)
        return std::unexpected(std::move(root.error()));
    if (!*root) {
        auto parsed = parse_with_nlohmann(text);
        if (!parsed)
            return std::unexpected(std::move(parsed.error()));
        return JsonWithMemberText { std::move(*parsed), std::nullopt };
    }
    simdjson::dom::object members;
    if ((*root)->get(members))
        return JsonWithMemberText { to_value(**root), std::nullopt };
    JsonWithMemberText split { nlohmann::json::object(), std::nullopt };
    auto& map = split.rest.get_ref<nlohmann::json::object_t&>();
    std::optional<simdjson::dom::element> kept;
    for (auto [key, value] : members) {
        if (key == name)
            kept = value;
        else
            map.insert_or_assign(std::string(key), to_value(value));
    }
    if (kept)
        split.member_text = simdjson::minify(*kept);
    return split;
}

nlohmann::json read_checked_json(std::string_view text, std::size_t readable_past_end)
{
    simdjson::dom::parser parser;
    return to_value(parser.parse(text.data(), text.size(), !in_place(readable_past_end)).value());
}

}
