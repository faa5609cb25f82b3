#pragma once

#include "shell/menu_model.h"

#include <functional>

namespace orvelant {

class Platform;
class WindowManager;

// What the predefined menu items do. Editing items go to the focused window's page and
// window items to the focused window; Hide and Show All act on every window. Closing a
// window and quitting are the run loop's decisions, so they are handed back to it.
class PredefinedItemActions final : public PredefinedItemHandler {
public:
    PredefinedItemActions(WindowManager&, Platform&, std::function<void(WindowId)> request_close, std::function<void()> quit);

    void on_menu_item(PredefinedItemKind, std::optional<WindowId> focused) override;
    void on_about_item(std::optional<AboutMetadata> const&, std::optional<WindowId>) override;

private:
    WindowManager& m_windows;
    Platform& m_platform;
    std::function<void(WindowId)> m_request_close;
    std::function<void()> m_quit;
};

}
