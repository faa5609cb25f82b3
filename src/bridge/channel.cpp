#include "bridge/channel.h"

#include "bridge/callback_script.h"
#include "bridge/header_values.h"
#include "bridge/ipc_request.h"

#include <nlohmann/json.hpp>

namespace orvelant {

namespace {

// Has the page collect a stored payload through the ordinary invoke route.
std::string fetch_script(std::uint32_t data_id, std::uint32_t callback, std::string const& index)
{
    return "window.__SHELL_INTERNALS__.invoke('" + std::string(channel_fetch_command) + "', null, { headers: { '"
        + std::string(channel_id_header) + "': '" + std::to_string(data_id)
        + "' } }).then((response) => window.__SHELL_INTERNALS__.runCallback(" + std::to_string(callback)
        + ", { message: response, index: " + index + " })).catch(console.error)";
}

}

std::expected<std::uint32_t, std::string> parse_channel_reference(nlohmann::json const& value)
{
    if (!value.is_string())
        return std::unexpected("invalid channel value `" + dump_json(value) + "`, expected a string in the `"
            + std::string(channel_prefix) + "ID` format");
    auto const& text = value.get_ref<std::string const&>();
    if (!text.starts_with(channel_prefix))
        return std::unexpected("invalid channel string");
    // Digits only: the page wrote the id itself from its callback registry.
    std::string_view id = std::string_view(text).substr(channel_prefix.size());
    if (id.starts_with('+'))
        return std::unexpected("invalid channel ID");
    auto parsed = parse_u32_decimal(id);
    if (!parsed)
        return std::unexpected("invalid channel ID");
    return *parsed;
}

Channel::Channel(std::shared_ptr<LoopPoster> loop, BridgeHost& host, ChannelDataQueue& queue, WebViewId web_view, std::uint32_t callback)
    : m_loop(std::move(loop))
    , m_host(host)
    , m_queue(queue)
    , m_web_view(web_view)
    , m_callback(callback)
{
}

Channel::~Channel()
{
    evaluate(run_callback_script(m_callback, "{ end: true, index: " + std::to_string(m_count.load()) + " }"));
}

void Channel::evaluate(std::string script)
{
    // Always on a later turn, also from the main thread, so that a channel's messages
    // keep their order whichever thread sends them.
    auto shared = std::make_shared<std::string>(std::move(script));
    m_loop->post([&host = m_host, web_view = m_web_view, shared] { host.evaluate_script(web_view, std::move(*shared)); });
}

void Channel::send_json(std::string json_text)
{
    auto index = std::to_string(m_count.fetch_add(1));
    if (json_text.size() < channel_json_inline_limit) {
        evaluate(run_callback_script(m_callback, "{ message: " + json_text + ", index: " + index + " }"));
        return;
    }
    auto id = m_queue.store(m_web_view, ReplyJson { std::move(json_text) });
    evaluate(fetch_script(id, m_callback, index));
}

void Channel::send_bytes(std::string bytes)
{
    auto index = std::to_string(m_count.fetch_add(1));
    if (bytes.size() < channel_bytes_inline_limit) {
        evaluate(run_callback_script(m_callback, "{ message: new Uint8Array(" + bytes_as_json_array(bytes) + ").buffer, index: " + index + " }"));
        return;
    }
    auto id = m_queue.store(m_web_view, RawBytes { std::move(bytes) });
    evaluate(fetch_script(id, m_callback, index));
}

}
