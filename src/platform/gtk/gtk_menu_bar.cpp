#include "platform/gtk/gtk_menu_bar.h"

namespace orvelant::gtk {

GtkMenuBarView::GtkMenuBarView(std::shared_ptr<MenuNode> menu, MenuActivationSink& sink, WindowId window)
    : m_bar(GObjectPtr<GtkWidget>::adopt(gtk_menu_bar_new()))
    , m_accelerators(GObjectPtr<GtkAccelGroup>::adopt(gtk_accel_group_new()))
    , m_rendering(std::make_unique<GtkMenuRendering>(
          std::move(menu), GTK_MENU_SHELL(m_bar.get()), m_accelerators.get(), sink, window))
{
    gtk_widget_show_all(m_bar.get());
}

GtkMenuBarView::~GtkMenuBarView()
{
    m_rendering.reset();
    // A window being destroyed has already taken its bar down.
    if (GtkWidget* parent = gtk_widget_get_parent(m_bar.get()))
        gtk_container_remove(GTK_CONTAINER(parent), m_bar.get());
}

}
