#pragma once

#include "platform/native_window.h"

#include <map>
#include <memory>
#include <vector>

namespace orvelant {
class MenuActivationSink;
class MenuNode;
}

namespace orvelant::gtk {

class GtkNativeWindow;

// The application menu and the windows' own menus: GTK windows carry their own menu
// bars, so the application menu is rendered into every window that exists, and every
// window created later, unless the window has been given a menu of its own.
class GtkAppMenu {
public:
    void install(std::shared_ptr<MenuNode>, MenuActivationSink&);
    void set_window_menu(GtkNativeWindow&, std::shared_ptr<MenuNode>);
    MenuActivationSink* sink() const { return m_sink; }

    void attach(GtkNativeWindow&);
    void detach(GtkNativeWindow&);

private:
    void render_into(GtkNativeWindow&) const;

    std::shared_ptr<MenuNode> m_menu;
    MenuActivationSink* m_sink { nullptr };
    std::vector<GtkNativeWindow*> m_windows;
    std::map<WindowId, std::shared_ptr<MenuNode>> m_window_menus;
};

}
