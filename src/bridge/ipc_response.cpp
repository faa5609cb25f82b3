/*
 * Builds the answers of the invoke scheme. Each one passes through with_cors, so any origin may
 * read it and its Shell-Response header.
 */
#include "bridge/ipc_response.h"

#include "bridge/callback_script.h"
#include "bridge/ipc_request.h"

namespace orvelant {

namespace {

SchemeResponse with_cors(SchemeResponse response)
{
    response.headers.emplace_back("Access-Control-Allow-Origin", "*");
    response.headers.emplace_back("Access-Control-Expose-Headers", std::string(response_header));
    response.headers.emplace_back("Access-Control-Allow-Headers", "*");
    return response;
}

SchemeResponse reply(std::string content_type, std::string body, bool ok)
{
    // Command results are status 200 even when they are errors; the page tells them apart by
    // Shell-Response, "ok" or "error".
    return with_cors({ 200,
        { { "Content-Type", std::move(content_type) }, { std::string(response_header), ok ? "ok" : "error" } },
        std::move(body) });
}

}

SchemeResponse ipc_preflight_response()
{
    return with_cors({ 200, {}, {} });
}

SchemeResponse ipc_method_not_allowed_response()
{
    return with_cors({ 405, { { "Content-Type", "text/plain" } }, "only POST and OPTIONS are allowed" });
}

SchemeResponse ipc_failure_response(std::string message)
{
    // Status 500 with the message as plain text, unlike a command's error, which comes back as 200
    // with JSON.
    return with_cors({ 500, { { "Content-Type", "text/plain" } }, std::move(message) });
}

SchemeResponse ipc_reply_response(BridgeReply answer)
{
    if (auto* json = std::get_if<ReplyJson>(&answer))
        return reply("application/json", std::move(json->text), true);
    if (auto* bytes = std::get_if<RawBytes>(&answer))
        return reply("application/octet-stream", std::move(bytes->bytes), true);
    // Any answer that is neither JSON nor bytes is taken as a ReplyError, and its value is written
    // out as JSON.
    return reply("application/json", dump_json(std::get<ReplyError>(answer).value), false);
}

}
