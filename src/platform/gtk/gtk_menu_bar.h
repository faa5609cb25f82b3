#pragma once

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_menu_rendering.h"
#include "platform/native_window.h"

#include <gtk/gtk.h>

#include <memory>

namespace orvelant {
class MenuActivationSink;
class MenuNode;
}

namespace orvelant::gtk {

// One window's menu bar: a GtkMenuBar rendering a menu node, with the accelerators of
// its items. Activations go to the sink with the window the bar belongs to, which is the
// focused one whenever the user can reach its bar or shortcuts.
class GtkMenuBarView {
public:
    GtkMenuBarView(std::shared_ptr<MenuNode>, MenuActivationSink&, WindowId);
    GtkMenuBarView(GtkMenuBarView const&) = delete;
    GtkMenuBarView& operator=(GtkMenuBarView const&) = delete;
    ~GtkMenuBarView();

    GtkWidget* widget() const { return m_bar.get(); }
    GtkAccelGroup* accelerators() const { return m_accelerators.get(); }
    bool activate_reserved(guint key, GdkModifierType modifiers) { return m_rendering->activate_reserved(key, modifiers); }

private:
    GObjectPtr<GtkWidget> m_bar;
    GObjectPtr<GtkAccelGroup> m_accelerators;
    std::unique_ptr<GtkMenuRendering> m_rendering;
};

}
