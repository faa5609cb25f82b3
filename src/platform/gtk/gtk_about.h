#pragma once

#include <gtk/gtk.h>

namespace orvelant {
struct AboutMetadata;
}

namespace orvelant::gtk {

// Opens GTK's About dialog over `parent` (if any) with the fields that are present.
void show_about_dialog(GtkWindow* parent, AboutMetadata const&);

}
