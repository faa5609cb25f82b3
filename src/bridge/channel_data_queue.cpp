#include "bridge/channel_data_queue.h"

namespace orvelant {

std::uint32_t ChannelDataQueue::store(WebViewId owner, Payload payload)
{
    std::uint32_t id = m_next_id.fetch_add(1);
    std::lock_guard lock(m_mutex);
    m_payloads.insert_or_assign(id, Entry { owner, std::move(payload) });
    return id;
}

std::optional<ChannelDataQueue::Payload> ChannelDataQueue::take(WebViewId requester, std::uint32_t id)
{
    std::lock_guard lock(m_mutex);
    auto it = m_payloads.find(id);
    if (it == m_payloads.end() || it->second.owner != requester)
        return std::nullopt;
    auto payload = std::move(it->second.payload);
    m_payloads.erase(it);
    return payload;
}

void ChannelDataQueue::release(WebViewId owner)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_payloads, [owner](auto const& entry) { return entry.second.owner == owner; });
}

}
