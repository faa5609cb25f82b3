#pragma once

#include "platform/native_window.h"

#include <functional>
#include <optional>

namespace orvelant {

class Application;

enum class RunEventKind {
    Ready,
    ExitRequested,
    Exit,
    Reopen,
    CloseRequested,
};

// What the loop hands to the application callback.
struct RunEvent {
    explicit RunEvent(RunEventKind event_kind)
        : kind(event_kind)
    {
    }

    RunEventKind kind;
    // ExitRequested: the code asked for, none when the last window went away.
    std::optional<int> exit_code;
    // Reopen: whether any window is visible.
    bool has_visible_windows { false };
    // CloseRequested: the window asked to close.
    std::optional<WindowId> window;

    // ExitRequested and CloseRequested: a one-shot answer read right after the callback.
    void prevent() { m_prevented = true; }
    bool prevented() const { return m_prevented; }

private:
    bool m_prevented { false };
};

using RunCallback = std::function<void(Application&, RunEvent&)>;

}
