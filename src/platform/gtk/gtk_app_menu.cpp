#include "platform/gtk/gtk_app_menu.h"

#include "platform/gtk/gtk_menu_bar.h"
#include "platform/gtk/gtk_window.h"

#include <algorithm>

namespace orvelant::gtk {

void GtkAppMenu::install(std::shared_ptr<MenuNode> menu, MenuActivationSink& sink)
{
    m_menu = std::move(menu);
    m_sink = &sink;
    for (GtkNativeWindow* window : m_windows) {
        if (!m_window_menus.contains(window->id()))
            render_into(*window);
    }
}

void GtkAppMenu::set_window_menu(GtkNativeWindow& window, std::shared_ptr<MenuNode> menu)
{
    m_window_menus[window.id()] = std::move(menu);
    render_into(window);
}

void GtkAppMenu::attach(GtkNativeWindow& window)
{
    m_windows.push_back(&window);
    render_into(window);
}

void GtkAppMenu::detach(GtkNativeWindow& window)
{
    std::erase(m_windows, &window);
    m_window_menus.erase(window.id());
}

void GtkAppMenu::render_into(GtkNativeWindow& window) const
{
    auto own = m_window_menus.find(window.id());
    auto const& menu = own != m_window_menus.end() ? own->second : m_menu;
    if (menu && m_sink)
        window.set_menu_bar(std::make_unique<GtkMenuBarView>(menu, *m_sink, window.id()));
}

}
