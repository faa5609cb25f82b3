// A page controls every byte of an invoke request: its path, its headers and its body.
// Any input gets an answer or an error text, never a crash or an unbounded recursion.

#include "bridge/ipc_request.h"
#include "bridge/ipc_response.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<char const*>(data), size);
    if (input.empty())
        return 0;
    // First byte: which of the five headers are present. Then one line per header value,
    // one line of path, and the body.
    unsigned present = static_cast<unsigned char>(input.front());
    input.remove_prefix(1);
    auto next_line = [&] {
        auto end = input.find('\n');
        auto line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view {} : input.substr(end + 1);
        return std::string(line);
    };
    static constexpr std::string_view names[] = { "Content-Type", "Shell-Invoke-Key", "Origin", "Shell-Callback", "Shell-Error" };
    orvelant::SchemeRequest request;
    request.method = "POST";
    for (std::size_t i = 0; i < std::size(names); ++i) {
        auto value = next_line();
        if (present & (1u << i))
            request.headers.emplace_back(std::string(names[i]), std::move(value));
    }
    request.url = "ipc://localhost/" + next_line();
    request.body = std::string(input);
    auto parsed = orvelant::parse_ipc_request(std::move(request));
    if (parsed)
        (void)orvelant::ipc_reply_response(orvelant::ReplyError { std::holds_alternative<orvelant::JsonBody>(parsed->body) ? std::get<orvelant::JsonBody>(parsed->body).value() : nlohmann::json() });
    else
        (void)orvelant::ipc_failure_response(parsed.error());
    return 0;
}
