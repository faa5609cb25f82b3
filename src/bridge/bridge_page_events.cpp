#include "bridge/bridge_page_events.h"

#include "bridge/bridge.h"
#include "bridge/callback_script.h"
#include "bridge/listener_target.h"
#include "bridge/page_scripts.h"

namespace orvelant {

BridgePageEvents::BridgePageEvents(Bridge& bridge)
    : m_bridge(bridge)
{
}

void BridgePageEvents::window_created(WindowId id, std::string const& window_label, std::string const& web_view_label)
{
    m_bridge.web_view_created(id);
    // A failed emission does not undo the creation.
    auto& channel = m_bridge.events();
    (void)channel.emit_event("shell://webview-created", dump_json({ { "label", web_view_label } }));
    (void)channel.emit_event("shell://window-created", dump_json({ { "label", window_label } }));
}

void BridgePageEvents::window_event(std::string const& window_label, WindowEventMessage const& message)
{
    // A failed emission changes nothing for the window.
    auto& channel = m_bridge.events();
    switch (message.audience) {
    case WindowEventAudience::Window:
        (void)channel.emit_event_filtered(message.name, message.payload, window_listeners(window_label));
        break;
    case WindowEventAudience::Label:
        (void)channel.emit_event_to({ TargetKind::AnyLabel, window_label }, message.name, message.payload);
        break;
    case WindowEventAudience::Everyone:
        (void)channel.emit_event(message.name, message.payload);
        break;
    }
}

bool BridgePageEvents::page_holds_close(std::string const& window_label) const
{
    return m_bridge.events().has_page_listener(std::string(close_requested_event), window_listeners(window_label));
}

void BridgePageEvents::navigation_button(WindowId id, NavigationButtonEvent const& event)
{
    m_bridge.evaluate(id, navigation_button_script(event));
}

void BridgePageEvents::page_committed(WindowId id, std::string const& web_view_label)
{
    m_bridge.page_committed(id, web_view_label);
}

void BridgePageEvents::web_view_gone(WindowId id, std::string const& web_view_label)
{
    m_bridge.web_view_gone(id, web_view_label);
}

}
