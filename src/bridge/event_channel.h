#pragma once

#include "bridge/bridge_host.h"
#include "bridge/listener_target.h"
#include "bridge/page_listener_registry.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <expected>
#include <string>
#include <vector>

namespace orvelant {

// Named events with a JSON payload, from the native side or from a page, to the page
// listeners whose targets the emission selects. Any thread:
// scripts reach a web view on the main thread, in the order they were handed over.
class EventChannel {
public:
    EventChannel(LoopPoster&, BridgeHost&);

    // Registers a listener of web view `web_view` for `event`: its record goes into the
    // page first, and only once that script was handed over does the registry hold the
    // entry. Main thread. Fails when the web view is gone.
    std::expected<ListenerId, std::string> listen(WebViewId web_view, std::string const& web_view_label, std::string const& event,
        ListenerTarget const&, std::uint32_t handler);
    // Any thread. An id that is not registered changes nothing.
    void unlisten(std::string const& event, ListenerId);
    // Main thread: the web view has gone and its page with it.
    void forget_web_view(std::string const& web_view_label);

    // To every listener of the name. `payload_json` is JSON text ("null" when the emitter
    // gave none).
    std::expected<void, std::string> emit_event(std::string const& event, std::string const& payload_json);
    // To the listeners `target` selects.
    std::expected<void, std::string> emit_event_to(ListenerTarget const& target, std::string const& event, std::string const& payload_json);
    // To the listeners whose target `selection` accepts (and those of kind Any).
    std::expected<void, std::string> emit_event_filtered(std::string const& event, std::string const& payload_json, TargetSelection const& selection);

    // Whether any web view holds a page listener for `event` whose target `selection`
    // accepts.
    bool has_page_listener(std::string const& event, TargetSelection const& selection) const;

    PageListenerRegistry const& registry() const { return m_registry; }

private:
    std::expected<void, std::string> deliver(std::string const& event, std::string const& payload_json, TargetSelection const& selection);

    LoopPoster& m_loop;
    BridgeHost& m_host;
    PageListenerRegistry m_registry;
    // One counter for the whole process: ids never repeat across web views.
    std::atomic<ListenerId> m_next_id { 0 };
};

}
