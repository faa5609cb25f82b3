#pragma once

#include <gtk/gtk.h>

namespace orvelant {
struct AboutMetadata;
}

namespace orvelant::gtk {

// GTK's About dialog, one at a time: asked for again while it is open, the open one comes
// to the front as it is, so that dialogs never pile up each needing its own Escape.
class GtkAboutWindow {
public:
    GtkAboutWindow() = default;
    GtkAboutWindow(GtkAboutWindow const&) = delete;
    GtkAboutWindow& operator=(GtkAboutWindow const&) = delete;
    ~GtkAboutWindow();

    // Opens the dialog over `parent` (if any) with the fields that are present, or
    // presents the one already open.
    void show(GtkWindow* parent, AboutMetadata const&);

private:
    // Cleared by GLib when the dialog is destroyed (closed by the user).
    GtkWidget* m_dialog { nullptr };
};

}
