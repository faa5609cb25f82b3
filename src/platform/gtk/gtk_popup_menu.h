#pragma once

#include "platform/geometry.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_menu_rendering.h"

#include <gtk/gtk.h>

#include <memory>
#include <optional>

namespace orvelant {
class MenuActivationSink;
class MenuNode;
}

namespace orvelant::gtk {

class GtkNativeWindow;

// A menu node shown as a context menu over a window's content, at a point or at the
// pointer. It follows the node's changes while it is open.
class GtkPopupMenu {
public:
    GtkPopupMenu(std::shared_ptr<MenuNode>, GtkNativeWindow&, MenuActivationSink&, std::optional<LogicalPosition> at);
    ~GtkPopupMenu();
    GtkPopupMenu(GtkPopupMenu const&) = delete;
    GtkPopupMenu& operator=(GtkPopupMenu const&) = delete;

private:
    GObjectPtr<GtkWidget> m_menu;
    GObjectPtr<GtkAccelGroup> m_accelerators;
    std::unique_ptr<GtkMenuRendering> m_rendering;
};

}
