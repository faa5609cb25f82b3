#pragma once

#include "platform/native_window.h"
#include "platform/web_view_client.h"
#include "shell/window_event_producer.h"

#include <string>

namespace orvelant {

// What the pages hear of the windows and what they hold of them. The shell says what
// happened; whoever serves the pages decides which of them hear it. Main thread.
class PageEvents {
public:
    virtual ~PageEvents() = default;

    // Window `id` and its web view exist from now on; every other page may hear of them.
    virtual void window_created(WindowId, std::string const& window_label, std::string const& web_view_label) = 0;
    // An event of the window labelled `window_label`, for the audience it names.
    virtual void window_event(std::string const& window_label, WindowEventMessage const&) = 0;
    // Whether a page listens for the window's close request: it then takes charge of
    // closing.
    virtual bool page_holds_close(std::string const& window_label) const = 0;
    // The pointer's back or forward button, for the page of web view `id`.
    virtual void navigation_button(WindowId, NavigationButtonEvent const&) = 0;
    // A new document committed in web view `id`: what was kept for the last one goes.
    virtual void page_committed(WindowId, std::string const& web_view_label) = 0;
    // Web view `id` has gone with its page: what was kept for it goes.
    virtual void web_view_gone(WindowId, std::string const& web_view_label) = 0;
};

}
