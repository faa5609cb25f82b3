#pragma once

#include "platform/gtk/gtk_signal.h"
#include "platform/web_view_client.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace orvelant::gtk {

// Turns GTK drag-and-drop on the web view into FileDropEvents for the client; events the
// client consumes never reach the engine, so the page sees no drag events for them.
class WkgFileDrop {
public:
    WkgFileDrop(GtkWidget* view, WebViewClient&);
    WkgFileDrop(WkgFileDrop const&) = delete;
    WkgFileDrop& operator=(WkgFileDrop const&) = delete;
    ~WkgFileDrop();

private:
    enum class Phase {
        Idle,
        // The dragged paths were asked for; Enter goes out when they arrive.
        AwaitingPaths,
        Entered,
    };

    gboolean on_drag_motion(GtkWidget*, GdkDragContext*, gint x, gint y, guint time);
    void on_drag_leave(GtkWidget*, GdkDragContext*, guint time);
    gboolean on_drag_drop(GtkWidget*, GdkDragContext*, gint x, gint y, guint time);
    void on_drag_data_received(GtkWidget*, GdkDragContext*, gint x, gint y, GtkSelectionData*, guint info, guint time);
    static gboolean deliver_leave(gpointer self);

    void enter(GdkDragContext*, guint time);
    void cancel_pending_leave();
    void reset();

    GtkWidget* m_view;
    WebViewClient& m_client;
    Phase m_phase { Phase::Idle };
    bool m_consumed { false };
    bool m_drop_waiting { false };
    std::vector<std::string> m_paths;
    double m_x { 0 };
    double m_y { 0 };
    guint m_leave_source { 0 };
    SignalConnections m_signals;
};

}
