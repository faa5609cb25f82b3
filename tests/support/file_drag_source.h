#pragma once

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_signal.h"

#include <gtk/gtk.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace orvelant::test_support {

// A window of the test's own that offers one file for dragging, as a file manager would.
// It is a popup: a window manager neither places it elsewhere nor stacks it under the
// shell's window, so the drag starts where the test presses.
class FileDragSource {
public:
    FileDragSource(std::filesystem::path const& file, int x, int y);
    ~FileDragSource();
    FileDragSource(FileDragSource const&) = delete;
    FileDragSource& operator=(FileDragSource const&) = delete;

    bool mapped() const;
    // The middle of the source on the screen, once it is mapped.
    std::optional<std::pair<int, int>> centre() const;

private:
    void on_drag_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData*, guint, guint);

    std::string m_uri;
    gtk::GObjectPtr<GtkWidget> m_window;
    gtk::SignalConnections m_signals;
};

// Starts `xdotool <arguments>` without waiting: the test's own loop must keep running
// meanwhile, since this process is both ends of the drag. `exited` becomes true when it
// has ended.
bool start_pointer_script(std::string const& arguments, bool& exited);

}
