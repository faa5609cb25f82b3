#include "bridge/event_channel.h"

#include "bridge/event_scripts.h"

namespace orvelant {

namespace {

constexpr std::string_view web_view_gone = "webview not found";

// Hands `script` to web view `id`. On the main thread it is handed over at once and a web
// view that has gone is an error; from another thread it is posted, which keeps it in
// order behind what that thread handed over before.
std::expected<void, std::string> hand_over(LoopPoster& loop, BridgeHost& host, WebViewId id, std::string script)
{
    if (!evaluate_in_page(loop, host, id, std::move(script)))
        return std::unexpected(std::string(web_view_gone));
    return {};
}

}

EventChannel::EventChannel(LoopPoster& loop, BridgeHost& host)
    : m_loop(loop)
    , m_host(host)
{
}

std::expected<ListenerId, std::string> EventChannel::listen(
    WebViewId web_view, std::string const& web_view_label, std::string const& event, ListenerTarget const& target, std::uint32_t handler)
{
    ListenerId id = m_next_id.fetch_add(1, std::memory_order_relaxed);
    if (auto handed = hand_over(m_loop, m_host, web_view, listener_registration_script(event, id, target, handler)); !handed)
        return std::unexpected(std::move(handed.error()));
    // After the record went to the page: a delivery that finds this entry is handed over
    // behind it.
    m_registry.add(web_view_label, web_view, event, { target, id });
    return id;
}

void EventChannel::unlisten(std::string const& event, ListenerId id)
{
    m_registry.remove(event, id);
}

void EventChannel::forget_web_view(std::string const& web_view_label)
{
    m_registry.remove_web_view(web_view_label);
}

std::expected<void, std::string> EventChannel::emit_event(std::string const& event, std::string const& payload_json)
{
    return deliver(event, payload_json, {});
}

std::expected<void, std::string> EventChannel::emit_event_to(ListenerTarget const& target, std::string const& event, std::string const& payload_json)
{
    if (target.kind == TargetKind::Any)
        return deliver(event, payload_json, {});
    return deliver(event, payload_json, selection_for(target));
}

std::expected<void, std::string> EventChannel::emit_event_filtered(std::string const& event, std::string const& payload_json, TargetSelection const& selection)
{
    return deliver(event, payload_json, selection);
}

bool EventChannel::has_page_listener(std::string const& event, TargetSelection const& selection) const
{
    return m_registry.has_listener(event, selection);
}

std::expected<void, std::string> EventChannel::deliver(std::string const& event, std::string const& payload_json, TargetSelection const& selection)
{
    return m_registry.emit(event, selection, [&](std::string const&, WebViewId web_view, std::vector<ListenerId> const& ids) {
        return hand_over(m_loop, m_host, web_view, event_emission_script(event, payload_json, ids));
    });
}

}
