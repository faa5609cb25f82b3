#include "platform/gtk/gtk_app_menu.h"

#include "platform/gtk/gtk_menu_bar.h"
#include "platform/gtk/gtk_window.h"

#include <algorithm>

namespace orvelant::gtk {

void GtkAppMenu::install(Menu const& menu, MenuActivationSink& sink)
{
    m_menu = menu;
    m_sink = &sink;
    for (GtkNativeWindow* window : m_windows)
        render_into(*window);
}

void GtkAppMenu::attach(GtkNativeWindow& window)
{
    m_windows.push_back(&window);
    render_into(window);
}

void GtkAppMenu::detach(GtkNativeWindow& window)
{
    std::erase(m_windows, &window);
}

void GtkAppMenu::render_into(GtkNativeWindow& window) const
{
    if (m_menu && m_sink)
        window.set_menu_bar(std::make_unique<GtkMenuBarView>(*m_menu, *m_sink, window.id()));
}

}
