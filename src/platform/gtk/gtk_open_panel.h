#pragma once

#include "platform/web_view_client.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace orvelant::gtk {

// Shows a modal chooser over `parent` for a page's file input and answers the request
// when the user confirms or cancels. Returns at once; the request is held until then.
void show_open_panel(GtkWindow* parent, WebKitFileChooserRequest*, FileChooserRequest const& allowed);

}
