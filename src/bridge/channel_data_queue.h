#pragma once

#include "bridge/bridge_host.h"
#include "bridge/bridge_request.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

namespace orvelant {

// Channel payloads too large to inline into a script, waiting for the page to fetch
// them. Each is returned once, and only to the web view it was sent to: the fetch command
// is open to every page, and data ids are sequential, so any other page could otherwise
// collect what a command sent to a local page. One never fetched goes when its web view
// shows a new document or goes.
class ChannelDataQueue {
public:
    using Payload = std::variant<ReplyJson, RawBytes>;

    // Stores `payload` for web view `owner` under the next data id and returns that id.
    std::uint32_t store(WebViewId owner, Payload payload);
    // Removes and returns the payload stored under `id` for web view `requester`.
    std::optional<Payload> take(WebViewId requester, std::uint32_t id);
    // Drops every payload still stored for web view `owner`.
    void release(WebViewId owner);

private:
    std::atomic<std::uint32_t> m_next_id { 0 };
    std::mutex m_mutex;
    struct Entry {
        WebViewId owner;
        Payload payload;
    };
    std::map<std::uint32_t, Entry> m_payloads;
};

}
