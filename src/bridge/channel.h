#pragma once

#include "bridge/bridge_host.h"
#include "bridge/channel_data_queue.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>

namespace orvelant {

inline constexpr std::string_view channel_prefix = "__CHANNEL__:";
inline constexpr std::string_view channel_fetch_command = "plugin:__SHELL_CHANNEL__|fetch";

// Payloads from this size on go through the data queue and a fetch by the page.
inline constexpr std::size_t channel_json_inline_limit = 8192;
inline constexpr std::size_t channel_bytes_inline_limit = 1024;

// The callback id a page passed as a channel ("__CHANNEL__:<id>").
std::expected<std::uint32_t, std::string> parse_channel_reference(nlohmann::json const&);

// A stream of messages from a native command to one page callback. Any thread may send;
// the messages reach the page in the order they were sent. Releasing the channel tells
// the page it has ended. Only its release may come after the run (a menu the backend
// still shows holds its click channel): the run's poster then drops it.
class Channel {
public:
    Channel(std::shared_ptr<LoopPoster>, BridgeHost&, ChannelDataQueue&, WebViewId, std::uint32_t callback);
    ~Channel();
    Channel(Channel const&) = delete;
    Channel& operator=(Channel const&) = delete;

    void send_json(std::string json_text);
    void send_bytes(std::string bytes);

    std::uint32_t callback() const { return m_callback; }

private:
    void evaluate(std::string script);

    std::shared_ptr<LoopPoster> m_loop;
    BridgeHost& m_host;
    ChannelDataQueue& m_queue;
    WebViewId m_web_view;
    std::uint32_t m_callback;
    std::atomic<std::uint64_t> m_count { 0 };
};

}
