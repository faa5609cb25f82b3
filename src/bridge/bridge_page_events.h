#pragma once

#include "shell/page_events.h"

namespace orvelant {

class Bridge;

// The pages' side of the windows' events, over the bridge's event channel: who hears
// which window event, and what a page holds of its window. Main thread.
class BridgePageEvents final : public PageEvents {
public:
    explicit BridgePageEvents(Bridge&);

    void window_created(WindowId, std::string const& window_label, std::string const& web_view_label) override;
    void window_event(std::string const& window_label, WindowEventMessage const&) override;
    bool page_holds_close(std::string const& window_label) const override;
    void navigation_button(WindowId, NavigationButtonEvent const&) override;
    void page_committed(WindowId, std::string const& web_view_label) override;
    void web_view_gone(WindowId, std::string const& web_view_label) override;

private:
    Bridge& m_bridge;
};

}
