/*
 * Tests both ways a call reaches the bridge and the scripts that answer it. parse_ipc_request
 * reads a custom-scheme request: the command from the percent-decoded URL path, the ids, key and
 * origin from headers, and a body chosen by Content-Type. parse_fallback_message reads the same
 * fields from a posted JSON message, and refused_message_route recovers only the error id and key
 * from a message that the full parse refuses. The response builders give scheme answers with CORS
 * headers, and reply_script turns a reply into a runCallback script, switching long objects and
 * arrays to JSON.parse.
 */
#include "bridge/callback_script.h"
#include "bridge/fallback_message.h"
#include "bridge/ipc_request.h"
#include "bridge/ipc_response.h"
#include "config/bounded_json.h"

#include <gtest/gtest.h>

namespace orvelant {
namespace {

// The baseline every case starts from: all five headers present and valid, so with_header can
// break exactly one thing.
SchemeRequest good_request()
{
    return { "POST", "ipc://localhost/plugin%3Awindow%7Ctitle",
        { { "Content-Type", "application/json" }, { "Shell-Callback", "1" }, { "Shell-Error", "2" },
            { "Shell-Invoke-Key", "key" }, { "Origin", "shell://localhost" } },
        "{\"a\":1}" };
}

// Removes every header spelled exactly `name`, adds it back with `value` unless that is nullopt,
// and swaps the body. The erase compares names case-sensitively, so callers must spell them as
// good_request does.
SchemeRequest with_header(std::string name, std::optional<std::string> value, std::string body = "{}")
{
    auto request = good_request();
    std::erase_if(request.headers, [&](auto const& header) { return header.first == name; });
    if (value)
        request.headers.emplace_back(name, *value);
    request.body = std::move(body);
    return request;
}

TEST(IpcRequest, ReadsCommandIdsOriginAndBody)
{
    auto parsed = parse_ipc_request(good_request());
    ASSERT_TRUE(parsed) << parsed.error();
    // %3A and %7C in the path decode to ':' and '|'.
    EXPECT_EQ(parsed->cmd, "plugin:window|title");
    EXPECT_EQ(parsed->callback, 1u);
    EXPECT_EQ(parsed->error, 2u);
    // url comes from the Origin header, while a fallback message takes it from the caller's
    // argument.
    EXPECT_EQ(parsed->url, "shell://localhost");
    EXPECT_EQ(parsed->invoke_key, "key");
    EXPECT_EQ(std::get<JsonBody>(parsed->body).value(), nlohmann::json({ { "a", 1 } }));
    EXPECT_EQ(parsed->headers.size(), 5u);
}

TEST(IpcRequest, BodiesByContentType)
{
    // No Content-Type, or one that is not text: raw bytes.
    auto raw = parse_ipc_request(with_header("Content-Type", std::nullopt, std::string("\0\xff", 2)));
    ASSERT_TRUE(raw);
    EXPECT_EQ(std::get<RawBytes>(raw->body).bytes, std::string("\0\xff", 2));
    // A control byte makes the type non-text, so the body falls back to raw bytes instead of being
    // refused.
    auto non_ascii = parse_ipc_request(with_header("Content-Type", "application/json\x01", "x"));
    ASSERT_TRUE(non_ascii);
    EXPECT_TRUE(std::holds_alternative<RawBytes>(non_ascii->body));
    // An empty JSON body is an empty object; type and subtype ignore case.
    auto empty = parse_ipc_request(with_header("Content-Type", "Application/JSON", ""));
    ASSERT_TRUE(empty);
    EXPECT_EQ(std::get<JsonBody>(empty->body).value(), nlohmann::json::object());
}

TEST(IpcRequest, EachFaultHasItsText)
{
    struct Case {
        SchemeRequest request;
        std::string text;
    };
    // Each case breaks one thing of the good request and expects the whole error text. "json" has
    // no subtype and is unknown, while a well-formed type other than bare application/json, even
    // with parameters, is named as not implemented. Non-ASCII or control bytes in a header value
    // read as "must be a string". Ids take only digits that fit in 32 bits, so '-', a decimal
    // point, 4294967296 and the empty text are refused.
    Case const cases[] = {
        { with_header("Content-Type", "json"), "unknown content type" },
        { with_header("Content-Type", "application/json; charset=utf-8"), "content type application/json; charset=utf-8 is not implemented" },
        { with_header("Content-Type", "text/plain"), "content type text/plain is not implemented" },
        { with_header("Shell-Invoke-Key", std::nullopt), "missing Shell-Invoke-Key header" },
        { with_header("Shell-Invoke-Key", "k\xc3\xa9y"), "Shell-Invoke-Key header value must be a string" },
        { with_header("Origin", std::nullopt), "missing Origin header" },
        { with_header("Origin", "https://\xc3\xa9.example"), "Origin header value must be a string" },
        { with_header("Origin", "null"), "Origin header is not a valid URL" },
        { with_header("Origin", "/relative"), "Origin header is not a valid URL" },
        { with_header("Shell-Callback", std::nullopt), "missing Shell-Callback header" },
        { with_header("Shell-Callback", "\x7f"), "Shell-Callback header value must be a string" },
        { with_header("Shell-Callback", "-7"), "Shell-Callback header value must be a numeric string" },
        { with_header("Shell-Callback", "7.0"), "Shell-Callback header value must be a numeric string" },
        { with_header("Shell-Callback", "4294967296"), "Shell-Callback header value must be a numeric string" },
        { with_header("Shell-Callback", ""), "Shell-Callback header value must be a numeric string" },
        { with_header("Shell-Error", std::nullopt), "missing Shell-Error header" },
        { with_header("Shell-Error", "+"), "Shell-Error header value must be a numeric string" },
        { with_header("Content-Type", "application/json", std::string(100'000, '[')), json_too_deep_message() },
    };
    for (auto const& [request, text] : cases) {
        auto parsed = parse_ipc_request(request);
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error(), text);
    }
    // The text for a truncated body comes from the JSON parser, so only its "parse error" part is
    // checked.
    auto broken = parse_ipc_request(with_header("Content-Type", "application/json", "{"));
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().find("parse error"), std::string::npos);
}

TEST(IpcRequest, CallbackIdsAcceptAPlusAndTheWholeRange)
{
    // A leading '+' and leading zeros are accepted, and 4294967295 is the top of the 32-bit range,
    // one below the refused 4294967296.
    for (auto [text, id] : { std::pair { "+7", 7u }, std::pair { "4294967295", 4294967295u }, std::pair { "007", 7u } }) {
        auto parsed = parse_ipc_request(with_header("Shell-Callback", text));
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->callback, id);
    }
}

TEST(IpcRequest, CommandIsThePercentDecodedPath)
{
    // Query and fragment are dropped, and %2F becomes a '/' inside the command rather than
    // splitting the path.
    EXPECT_EQ(command_from_invoke_url("ipc://localhost/plugin%3Awindow%7Ctitle"), "plugin:window|title");
    EXPECT_EQ(command_from_invoke_url("ipc://localhost/a%2Fb?x=1#f"), "a/b");
    // A decoded byte that is not valid UTF-8 becomes the UTF-8 encoding of the replacement
    // character.
    EXPECT_EQ(command_from_invoke_url("ipc://localhost/%FF"), "\xEF\xBF\xBD");
    EXPECT_EQ(command_from_invoke_url("ipc://localhost"), "");
}

TEST(IpcResponse, EveryAnswerCarriesTheCorsHeaders)
{
    // One answer from each builder and each reply kind; all must carry the same three CORS
    // headers.
    SchemeResponse const answers[] = {
        ipc_preflight_response(),
        ipc_method_not_allowed_response(),
        ipc_failure_response("x"),
        ipc_reply_response(ReplyJson { "1" }),
        ipc_reply_response(RawBytes { "ab" }),
        ipc_reply_response(reply_error("no")),
    };
    for (auto const& answer : answers) {
        ASSERT_NE(answer.header("Access-Control-Allow-Origin"), nullptr);
        EXPECT_EQ(*answer.header("Access-Control-Allow-Origin"), "*");
        EXPECT_EQ(*answer.header("Access-Control-Expose-Headers"), "Shell-Response");
        EXPECT_EQ(*answer.header("Access-Control-Allow-Headers"), "*");
    }
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_TRUE(answers[0].body.empty());
    EXPECT_EQ(answers[1].status, 405);
    EXPECT_EQ(answers[1].body, "only POST and OPTIONS are allowed");
    EXPECT_EQ(*answers[3].header("Shell-Response"), "ok");
    EXPECT_EQ(*answers[4].header("Content-Type"), "application/octet-stream");
    // An error reply still has status 200; only the Shell-Response header says "error", and the
    // body is the error as JSON text.
    EXPECT_EQ(answers[5].status, 200);
    EXPECT_EQ(*answers[5].header("Shell-Response"), "error");
    EXPECT_EQ(answers[5].body, "\"no\"");
}

TEST(FallbackMessage, ReadsTheMessageAndItsHeaders)
{
    // The unknown member "other" is ignored, and of options only the headers object becomes
    // request headers.
    auto parsed = parse_fallback_message(
        R"({"cmd":"plugin:app|name","callback":4,"error":5,"options":{"headers":{"Shell-Channel-Id":"3"},"customProtocolIpcBlocked":true},"payload":{"x":[1]},"__SHELL_INVOKE_KEY__":"key","other":0})",
        "https://app.orvelant.com/page");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->cmd, "plugin:app|name");
    EXPECT_EQ(parsed->callback, 4u);
    EXPECT_EQ(parsed->error, 5u);
    // url is the second argument, the sender's page, not anything in the message.
    EXPECT_EQ(parsed->url, "https://app.orvelant.com/page");
    EXPECT_EQ(parsed->invoke_key, "key");
    EXPECT_EQ(std::get<JsonBody>(parsed->body).value(), nlohmann::json::parse(R"({"x":[1]})"));
    ASSERT_EQ(parsed->headers.size(), 1u);
    // Looking up a header on the parsed message ignores case.
    EXPECT_EQ(*parsed->header("shell-channel-id"), "3");
}

TEST(FallbackMessage, Faults)
{
    struct Case {
        std::string text;
        std::string error_contains;
    };
    // Errors are matched by substring: the field name in backticks when it is missing, the number
    // when an id is out of range, name and value when a header cannot be carried, whether the name
    // has a space or the value a newline. The last payload is never closed, yet the error is the
    // depth message rather than a parse error.
    Case const cases[] = {
        { "[]", "invalid type" },
        { R"({"callback":1,"error":2,"__SHELL_INVOKE_KEY__":"k"})", "missing field `cmd`" },
        { R"({"cmd":"c","callback":-1,"error":2,"__SHELL_INVOKE_KEY__":"k"})", "-1" },
        { R"({"cmd":"c","callback":4294967296,"error":2,"__SHELL_INVOKE_KEY__":"k"})", "4294967296" },
        { R"({"cmd":"c","callback":1,"__SHELL_INVOKE_KEY__":"k"})", "missing field `error`" },
        { R"({"cmd":"c","callback":1,"error":2})", "missing field `__SHELL_INVOKE_KEY__`" },
        { R"({"cmd":"c","callback":1,"error":2,"options":{"headers":{"a b":"v"}},"__SHELL_INVOKE_KEY__":"k"})", "invalid header `a b` `v`" },
        { R"({"cmd":"c","callback":1,"error":2,"options":{"headers":{"x":"a\nb"}},"__SHELL_INVOKE_KEY__":"k"})", "invalid header `x` `a\nb`" },
        { "{\"payload\":" + std::string(100'000, '[') , json_too_deep_message() },
    };
    for (auto const& [text, error_contains] : cases) {
        auto parsed = parse_fallback_message(text, "shell://localhost/");
        ASSERT_FALSE(parsed) << text.substr(0, 80);
        EXPECT_NE(parsed.error().find(error_contains), std::string::npos) << parsed.error();
    }
}

// What a refused message's error callback and key read as: what parse_fallback_message
// reads in those members, whatever the rest holds.
TEST(FallbackMessage, ARefusedMessageStillNamesItsErrorCallbackAndKey)
{
    struct Case {
        std::string text;
        std::optional<std::pair<std::uint32_t, std::string>> route;
    };
    // 100,000 levels opened and closed, so the text is well-formed but too deep.
    std::string const deep = std::string(100'000, '[') + std::string(100'000, ']');
    Case const cases[] = {
        { R"({"cmd":"c","callback":1,"error":2,"payload":"\ud800","__SHELL_INVOKE_KEY__":"k"})", std::pair { 2u, "k" } },
        { R"({"payload":)" + deep + R"(,"error":4294967295,"__SHELL_INVOKE_KEY__":"k\u0027\\"})", std::pair { 4294967295u, "k'\\" } },
        // Names written with escapes are the same names; of a repeated one the last counts.
        { R"({"\u0065rror":3,"error":4,"__SHELL_INVOKE_KEY__":"a","__SHELL_INVOKE_KEY__":"b"})", std::pair { 4u, "b" } },
        { R"({"error":2,"__SHELL_INVOKE_KEY__":"\ud800"})", std::nullopt },
        { R"({"error":2.5,"__SHELL_INVOKE_KEY__":"k"})", std::nullopt },
        { R"({"error":{"a":1},"__SHELL_INVOKE_KEY__":"k"})", std::nullopt },
        { R"({"error":2,"__SHELL_INVOKE_KEY__":null})", std::nullopt },
        { R"({"error":2})", std::nullopt },
        { R"({"error":2,"__SHELL_INVOKE_KEY__":"k")", std::nullopt },
        { R"("error")", std::nullopt },
        { "", std::nullopt },
    };
    for (auto const& [text, route] : cases) {
        auto read = refused_message_route(text);
        ASSERT_EQ(read.has_value(), route.has_value()) << text.substr(0, 80);
        if (read) {
            EXPECT_EQ(read->error, route->first) << text.substr(0, 80);
            EXPECT_EQ(read->invoke_key, route->second) << text.substr(0, 80);
        }
    }
}

TEST(CallbackScript, LargeObjectsGoThroughJsonParse)
{
    auto object_of_size = [](std::size_t size) {
        // {"a":"xxx…"} with the string sized so the whole text has `size` bytes.
        return "{\"a\":\"" + std::string(size - 8, 'x') + "\"}";
    };
    // At exactly 10,240 bytes the object stays a literal; one byte more switches it to JSON.parse
    // below.
    EXPECT_EQ(run_callback_with_json(7, object_of_size(10'240)), "window.__SHELL_INTERNALS__.runCallback(7, " + object_of_size(10'240) + ")");
    auto large = object_of_size(10'241);
    EXPECT_EQ(run_callback_with_json(7, large), "window.__SHELL_INTERNALS__.runCallback(7, JSON.parse('" + large + "'))");
    // Strings and numbers stay literal whatever their size; quotes and backslashes are escaped.
    std::string long_string = "\"" + std::string(20'000, 'y') + "\"";
    EXPECT_EQ(run_callback_with_json(1, long_string), "window.__SHELL_INTERNALS__.runCallback(1, " + long_string + ")");
    EXPECT_EQ(escape_single_quoted(R"(a'b\c)"), R"(a\'b\\c)");
    // 10,240 quotes plus the four bytes of [""] give 10,244 bytes, so this goes through
    // JSON.parse; each quote gets one backslash, 10,240 in all, so nothing else is escaped.
    std::string quoted = "[\"" + std::string(10'240, '\'') + "\"]";
    auto script = run_callback_with_json(1, quoted);
    EXPECT_EQ(script, "window.__SHELL_INTERNALS__.runCallback(1, JSON.parse('" + escape_single_quoted(quoted) + "'))");
    EXPECT_EQ(std::ranges::count(script, '\\'), 10'240);
}

// One rule for every kind of reply: JSON text longer than 10,240 bytes that is an object
// or an array goes through JSON.parse, anything else is written as it is.
TEST(CallbackScript, EveryReplyKindGoesThroughJsonParseAboveTheSameLength)
{
    // n zero bytes are written as 2n + 1 characters; a 10 in place of the first zero adds one.
    auto bytes_written_in = [](std::size_t size) {
        // For size 10,240: (10,240 - 1) / 2 = 5,119 zeros, written as 2 × 5,119 + 1 = 10,239
        // characters, and the 10 makes it 10,240. For 10,241: 5,120 zeros give 10,241.
        std::string bytes((size - 1) / 2, '\0');
        if (size % 2 == 0)
            bytes[0] = 10;
        return bytes;
    };
    // {"a":"xxx…"}, ["xxx…"] and "xxx…", with the string sized so the text has `size` bytes.
    auto object_of_size = [](std::size_t size) { return "{\"a\":\"" + std::string(size - 8, 'x') + "\"}"; };
    // 4 is the length of [""]; the single quotes make the JSON.parse argument need escaping.
    auto array_of_size = [](std::size_t size) { return "[\"" + std::string(size - 4, '\'') + "\"]"; };
    // 2 is the two surrounding quotes.
    auto string_of_size = [](std::size_t size) { return "\"" + std::string(size - 2, 'x') + "\""; };
    struct Case {
        std::string name;
        BridgeReply reply;
        std::uint32_t id;
        std::string text;
        bool through_parse;
    };
    std::vector<Case> cases;
    for (std::size_t size : { 10'239u, 10'240u, 10'241u, 10'242u, 30'001u }) {
        bool over = size > 10'240;
        auto bytes = bytes_written_in(size);
        // Each size case only means something if the helper's array text has exactly `size` bytes.
        ASSERT_EQ(bytes_as_json_array(bytes).size(), size);
        cases.push_back({ "bytes " + std::to_string(size), RawBytes { bytes }, 1, bytes_as_json_array(bytes), over });
        cases.push_back({ "object " + std::to_string(size), ReplyJson { object_of_size(size) }, 1, object_of_size(size), over });
        cases.push_back({ "array " + std::to_string(size), ReplyJson { array_of_size(size) }, 1, array_of_size(size), over });
        // Strings never go through JSON.parse, whatever their size.
        cases.push_back({ "string " + std::to_string(size), ReplyJson { string_of_size(size) }, 1, string_of_size(size), false });
        auto error = nlohmann::json::parse(object_of_size(size));
        // An error object follows the same length rule but goes to the error id 2.
        cases.push_back({ "error object " + std::to_string(size), ReplyError { error }, 2, object_of_size(size), over });
        // A text of size - 2 x's dumps to exactly string_of_size(size) and stays literal.
        cases.push_back({ "error text " + std::to_string(size), reply_error(std::string(size - 2, 'x')), 2, string_of_size(size), false });
    }
    // Empty bytes are written as "[]" and stay literal.
    cases.push_back({ "no bytes", RawBytes {}, 1, "[]", false });
    for (auto const& [name, reply, id, text, through_parse] : cases) {
        std::string argument = through_parse ? "JSON.parse('" + escape_single_quoted(text) + "')" : text;
        // Every case gets success id 1 and error id 2; `id` says which one the reply must reach.
        EXPECT_EQ(reply_script(reply, 1, 2), "window.__SHELL_INTERNALS__.runCallback(" + std::to_string(id) + ", " + argument + ")") << name;
    }
}

TEST(CallbackScript, RepliesReachTheRightCallback)
{
    EXPECT_EQ(reply_script(ReplyJson { "{\"a\":1}" }, 1, 2), "window.__SHELL_INTERNALS__.runCallback(1, {\"a\":1})");
    // Bytes are written as unsigned values, so \xff is 255.
    EXPECT_EQ(reply_script(RawBytes { std::string("\0\x7f\xff", 3) }, 1, 2), "window.__SHELL_INTERNALS__.runCallback(1, [0,127,255])");
    EXPECT_EQ(reply_script(reply_error("bad"), 1, 2), "window.__SHELL_INTERNALS__.runCallback(2, \"bad\")");
    // Invalid UTF-8 in an error text still gives a script.
    EXPECT_EQ(reply_script(reply_error("\xff"), 1, 2), "window.__SHELL_INTERNALS__.runCallback(2, \"\xEF\xBF\xBD\")");
}

}
}
