#pragma once

#include "platform/gtk/gtk_signal.h"
#include "platform/web_view_client.h"

#include <gtk/gtk.h>

namespace orvelant::gtk {

// The mouse's back and forward buttons (GDK buttons 8 and 9) over the web view go to
// the client as NavigationButtonEvents instead of the engine; every other button goes
// to the engine as before.
class WkgMouseButtons {
public:
    WkgMouseButtons(GtkWidget* view, WebViewClient&);
    WkgMouseButtons(WkgMouseButtons const&) = delete;
    WkgMouseButtons& operator=(WkgMouseButtons const&) = delete;

private:
    gboolean on_button(GtkWidget*, GdkEventButton*);

    WebViewClient& m_client;
    SignalConnections m_signals;
};

}
