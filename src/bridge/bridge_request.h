#pragma once

#include "bridge/json_body.h"
#include "platform/native_window.h"
#include "platform/scheme.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace orvelant {

// Bytes a page sent or a command answers with, carried as they are.
struct RawBytes {
    std::string bytes;
};

// One command call from a page, whichever route it came by.
struct BridgeRequest {
    std::string cmd;
    std::uint32_t callback { 0 };
    std::uint32_t error { 0 };
    // The calling page: the Origin of a fetch, the document URL of a posted message.
    std::string url;
    std::variant<JsonBody, RawBytes> body;
    HeaderList headers;
    std::string invoke_key;

    std::string const* header(std::string_view name) const;
};

struct ReplyJson {
    // Serialized JSON, sent to the page as it is.
    std::string text;
};

struct ReplyError {
    nlohmann::json value;
};

using BridgeReply = std::variant<ReplyJson, RawBytes, ReplyError>;

inline BridgeReply reply_error(std::string message) { return ReplyError { nlohmann::json(std::move(message)) }; }

// The one answer a request is owed. Any thread may call it; the route it came by takes
// the answer to the page. The first call answers; a later one is ignored. Dropping a sink
// without calling it answers nothing: the page's callbacks are never called.
class ReplySink {
public:
    using Deliver = std::move_only_function<void(BridgeReply)>;

    ReplySink() = default;
    explicit ReplySink(Deliver deliver)
        : m_deliver(std::move(deliver))
    {
    }
    ReplySink(ReplySink&&) = default;
    ReplySink& operator=(ReplySink&&) = default;

    void operator()(BridgeReply reply)
    {
        if (auto deliver = std::exchange(m_deliver, nullptr))
            deliver(std::move(reply));
    }
    bool answered() const { return !m_deliver; }

private:
    Deliver m_deliver;
};

}
