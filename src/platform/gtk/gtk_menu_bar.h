#pragma once

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_signal.h"
#include "platform/native_window.h"

#include <gtk/gtk.h>

#include <deque>

namespace orvelant {
class MenuActivationSink;
struct Menu;
struct MenuItem;
enum class PredefinedItemKind;
}

namespace orvelant::gtk {

// One window's rendering of the application menu: a GtkMenuBar and the accelerators of
// its items. Activations go to the sink with the window the bar belongs to, which is the
// focused one whenever the user can reach its bar or shortcuts.
class GtkMenuBarView {
public:
    GtkMenuBarView(Menu const&, MenuActivationSink&, WindowId);
    GtkMenuBarView(GtkMenuBarView const&) = delete;
    GtkMenuBarView& operator=(GtkMenuBarView const&) = delete;
    ~GtkMenuBarView();

    GtkWidget* widget() const { return m_bar.get(); }
    GtkAccelGroup* accelerators() const { return m_accelerators.get(); }

private:
    struct Activation {
        GtkMenuBarView* bar;
        PredefinedItemKind kind;
        void on_activate(GtkMenuItem*);
    };

    GtkWidget* build_item(MenuItem const&);

    GObjectPtr<GtkWidget> m_bar;
    GObjectPtr<GtkAccelGroup> m_accelerators;
    MenuActivationSink& m_sink;
    WindowId m_window;
    // Stable addresses: the signal closures point at these.
    std::deque<Activation> m_activations;
    SignalConnections m_signals;
};

}
