#pragma once

#include "shell/menu.h"

#include <optional>
#include <vector>

namespace orvelant {
class MenuActivationSink;
}

namespace orvelant::gtk {

class GtkNativeWindow;

// The application menu: GTK windows carry their own menu bars, so the installed menu is
// rendered into every window that exists and every window created later.
class GtkAppMenu {
public:
    void install(Menu const&, MenuActivationSink&);

    void attach(GtkNativeWindow&);
    void detach(GtkNativeWindow&);

private:
    void render_into(GtkNativeWindow&) const;

    std::optional<Menu> m_menu;
    MenuActivationSink* m_sink { nullptr };
    std::vector<GtkNativeWindow*> m_windows;
};

}
