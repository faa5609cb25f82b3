/*
 * Turns a POST to the invoke scheme into a BridgeRequest. The command comes from the URL path, and
 * the invoke key, Origin and the two callback ids come from headers. The body is kept raw or
 * checked as JSON according to the content type. Checks run in a fixed order and the first fault
 * becomes the reply, so reordering them changes which error a page sees.
 */
#include "bridge/ipc_request.h"

#include "platform/text/percent_decoding.h"
#include "platform/text/utf8_text.h"
#include "bridge/content_type.h"
#include "bridge/header_values.h"
#include "config/bounded_json.h"
#include "config/uri_parsing.h"

namespace orvelant {

namespace {

using Parsed = std::expected<void, std::string>;

std::string_view path_of(std::string_view url)
{
    auto scheme_end = url.find("://");
    std::string_view rest = scheme_end == std::string_view::npos ? url : url.substr(scheme_end + 3);
    auto path_start = rest.find_first_of("/?#");
    if (path_start == std::string_view::npos || rest[path_start] != '/')
        return {};
    rest = rest.substr(path_start);
    return rest.substr(0, rest.find_first_of("?#"));
}

std::expected<std::string, std::string> text_header(SchemeRequest const& request, std::string_view name, std::string_view must_be)
{
    auto const* value = request.header(name);
    if (!value)
        return std::unexpected("missing " + std::string(name) + " header");
    // Any byte other than tab or 0x20 through 0x7e refuses the whole header.
    if (!is_visible_ascii(*value))
        return std::unexpected(std::string(name) + " header value must be " + std::string(must_be));
    return *value;
}

std::expected<std::uint32_t, std::string> callback_id(SchemeRequest const& request, std::string_view name)
{
    auto text = text_header(request, name, "a string");
    if (!text)
        return std::unexpected(text.error());
    auto id = parse_u32_decimal(*text);
    // Fails for empty text, a minus sign, other non-digits or overflow, e.g. "-1" or "4294967296".
    if (!id)
        return std::unexpected(std::string(name) + " header value must be a numeric string");
    return *id;
}

}

std::string command_from_invoke_url(std::string_view url)
{
    auto path = path_of(url);
    // An empty path stays empty, so the command is then the empty string.
    if (!path.empty())
        path.remove_prefix(1);
    return to_valid_utf8(percent_decode(path));
}

std::expected<BridgeRequest, std::string> parse_ipc_request(SchemeRequest scheme_request)
{
    BridgeRequest request;
    // The command is read first and never fails, whatever the URL.
    request.cmd = command_from_invoke_url(scheme_request.url);

    std::string content_type = "application/octet-stream";
    // A missing or non-ASCII Content-Type falls back to raw bytes instead of failing.
    if (auto const* given = scheme_request.header("Content-Type"); given && is_visible_ascii(*given))
        content_type = *given;
    auto mime = parse_mime_type(content_type);
    if (!mime)
        return std::unexpected("unknown content type");

    auto key = text_header(scheme_request, invoke_key_header, "a string");
    if (!key)
        return std::unexpected(key.error());
    request.invoke_key = std::move(*key);

    auto const* origin = scheme_request.header("Origin");
    if (!origin)
        return std::unexpected("missing Origin header");
    if (!is_visible_ascii(*origin))
        return std::unexpected("Origin header value must be a string");
    // Only an absolute URI passes, and the Origin text is stored unchanged as the request's url.
    if (!parse_absolute_uri_text(*origin))
        return std::unexpected("Origin header is not a valid URL");
    request.url = *origin;

    auto callback = callback_id(scheme_request, callback_header);
    if (!callback)
        return std::unexpected(callback.error());
    request.callback = *callback;
    auto error = callback_id(scheme_request, error_header);
    if (!error)
        return std::unexpected(error.error());
    request.error = *error;

    // Only these two types are served; any other that parse_mime_type accepts is refused, quoting
    // the full header text.
    if (mime->is_exactly("application/octet-stream")) {
        request.body = RawBytes { std::move(scheme_request.body) };
    } else if (mime->is_exactly("application/json")) {
        if (scheme_request.body.empty()) {
            // An empty JSON body stands for no arguments, i.e. an empty object.
            request.body = JsonBody(nlohmann::json::object());
        } else {
            auto json = JsonBody::from_text(std::move(scheme_request.body));
            if (!json)
                return std::unexpected(std::move(json.error()));
            request.body = std::move(*json);
        }
    } else {
        return std::unexpected("content type " + content_type + " is not implemented");
    }
    // Headers are moved last, after the body has been moved out and every header needed above has
    // been read.
    request.headers = std::move(scheme_request.headers);
    return request;
}

}
