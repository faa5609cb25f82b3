#include "platform/gtk/gtk_desktop_identity.h"

#include "platform/gtk/gtk_pixbuf.h"
#include "platform/platform.h"

#include <gtk/gtk.h>

namespace orvelant::gtk {

void apply_desktop_identity(DesktopIdentity const& identity)
{
    // X11's WM_CLASS is (program name, program class). GDK would make the class the name
    // with a capital first letter; both are the program name so that the launcher entry's
    // StartupWMClass matches either half. GTK's Wayland backend sends the program name as
    // the application id.
    g_set_prgname(identity.program_name.c_str());
    gdk_set_program_class(identity.program_name.c_str());
    // GLib warns when the application name is set a second time.
    if (g_strcmp0(g_get_application_name(), identity.display_name.c_str()) != 0)
        g_set_application_name(identity.display_name.c_str());
    // Dialogs and any window created without an icon of its own show this one.
    if (auto icon = pixbuf_from_rgba(identity.icon_rgba, identity.icon_side, identity.icon_side))
        gtk_window_set_default_icon(icon.get());
}

}
