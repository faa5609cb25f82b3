#include "bridge/fallback_message.h"

#include "bridge/header_values.h"
#include "config/bounded_json.h"
#include "config/json_value_reading.h"

#include <simdjson.h>

namespace orvelant {

namespace {

using json_reading::invalid_type;
using json_reading::missing_field;

std::expected<nlohmann::json*, std::string> member(nlohmann::json& object, std::string_view key)
{
    auto it = object.find(key);
    if (it == object.end())
        return std::unexpected(missing_field(key));
    return &*it;
}

std::expected<HeaderList, std::string> read_headers(nlohmann::json const& options)
{
    HeaderList headers;
    auto it = options.find("headers");
    if (it == options.end() || it->is_null())
        return headers;
    if (!it->is_object())
        return std::unexpected(invalid_type(*it, "a map of header names to values"));
    for (auto const& [name, value] : it->items()) {
        if (!value.is_string())
            return std::unexpected(invalid_type(value, "a string"));
        auto const& text = value.get_ref<std::string const&>();
        if (!is_header_name(name) || !is_header_value(text))
            return std::unexpected("invalid header `" + name + "` `" + text + "`");
        headers.emplace_back(name, text);
    }
    return headers;
}

}

std::expected<BridgeRequest, std::string> parse_fallback_message(std::string_view text, std::string page_url)
{
    // The payload may be large and only the command reads it: it stays text.
    auto parsed = parse_bounded_json_keeping_text_of(text, "payload");
    if (!parsed)
        return std::unexpected(parsed.error());
    auto& message = parsed->rest;
    if (!message.is_object())
        return std::unexpected(invalid_type(message, "struct message"));

    BridgeRequest request;
    auto cmd = member(message, "cmd");
    if (!cmd)
        return std::unexpected(cmd.error());
    auto command = json_reading::read_string(**cmd);
    if (!command)
        return std::unexpected(command.error());
    request.cmd = std::move(*command);

    for (auto [key, target] : { std::pair { "callback", &request.callback }, std::pair { "error", &request.error } }) {
        auto value = member(message, key);
        if (!value)
            return std::unexpected(value.error());
        auto id = json_reading::read_u32(**value);
        if (!id)
            return std::unexpected(id.error());
        *target = *id;
    }

    if (auto options = message.find("options"); options != message.end() && !options->is_null()) {
        if (!options->is_object())
            return std::unexpected(invalid_type(*options, "struct options"));
        auto headers = read_headers(*options);
        if (!headers)
            return std::unexpected(headers.error());
        request.headers = std::move(*headers);
    }

    auto key = member(message, "__SHELL_INVOKE_KEY__");
    if (!key)
        return std::unexpected(key.error());
    auto invoke_key = json_reading::read_string(**key);
    if (!invoke_key)
        return std::unexpected(invoke_key.error());
    request.invoke_key = std::move(*invoke_key);

    // An absent payload is JSON null, as the page's JSON.stringify leaves out undefined.
    if (parsed->member_text)
        request.body = JsonBody::from_checked_text(std::move(*parsed->member_text));
    else if (auto payload = message.find("payload"); payload != message.end())
        request.body = JsonBody(std::move(*payload));
    else
        request.body = JsonBody(nlohmann::json());
    request.url = std::move(page_url);
    return request;
}

std::optional<RefusedMessageRoute> refused_message_route(std::string_view text)
{
    // The on-demand reader takes the members one at a time and steps over the ones not
    // asked for without decoding them: a payload the full reader refuses hides nothing.
    simdjson::ondemand::parser parser;
    simdjson::padded_string padded(text);
    simdjson::ondemand::document document;
    simdjson::ondemand::object message;
    if (parser.iterate(padded).get(document) || document.get_object().get(message))
        return std::nullopt;
    std::optional<std::uint32_t> error;
    std::optional<std::string> invoke_key;
    for (auto member : message) {
        std::string_view name;
        if (member.unescaped_key().get(name))
            return std::nullopt;
        bool is_error = name == "error";
        if (!is_error && name != "__SHELL_INVOKE_KEY__")
            continue;
        // Read as the full reader reads them; of a repeated name the last one counts, as there.
        std::string_view token;
        if (member.value().raw_json_token().get(token))
            return std::nullopt;
        auto value = nlohmann::json::parse(token, nullptr, false);
        if (is_error) {
            auto id = json_reading::read_u32(value);
            if (!id)
                return std::nullopt;
            error = *id;
        } else {
            auto key = json_reading::read_string(value);
            if (!key)
                return std::nullopt;
            invoke_key = std::move(*key);
        }
    }
    if (!error || !invoke_key)
        return std::nullopt;
    return RefusedMessageRoute { *error, std::move(*invoke_key) };
}

}
