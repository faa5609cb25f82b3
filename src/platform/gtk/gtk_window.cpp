#include "platform/gtk/gtk_window.h"

#include "platform/gtk/gtk_app_menu.h"
#include "platform/gtk/gtk_pixbuf.h"

#include <cmath>
#include <cstdio>

namespace orvelant::gtk {

namespace {

int points(double logical)
{
    return static_cast<int>(std::lround(logical));
}

}

GtkNativeWindow::GtkNativeWindow(WindowId id, WindowOptions const& options, WindowEventSink& sink, GtkAppMenu& app_menu)
    : m_id(id)
    , m_sink(sink)
    , m_app_menu(app_menu)
    // GTK keeps a toplevel's first reference for itself until it is destroyed.
    , m_window(GObjectPtr<GtkWidget>::retain(gtk_window_new(GTK_WINDOW_TOPLEVEL)))
    , m_layout(GObjectPtr<GtkWidget>::adopt(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)))
    , m_slot(GObjectPtr<GtkWidget>::adopt(gtk_overlay_new()))
    , m_requested_inner(options.inner_size)
    , m_constraints(options.constraints)
    , m_resizable(options.resizable)
    , m_always_on_top(options.always_on_top)
    , m_forced_theme(options.theme)
{
    gtk_box_pack_end(GTK_BOX(m_layout.get()), m_slot.get(), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(m_window.get()), m_layout.get());
    gtk_widget_show_all(m_layout.get());
    apply_options(options);
    connect_events();
    m_app_menu.attach(*this);
    apply_size_hints();

    if (options.visible) {
        if (options.focus && options.focusable)
            gtk_window_present(native());
        else
            gtk_widget_show(m_window.get());
    }
}

GtkNativeWindow::~GtkNativeWindow()
{
    m_app_menu.detach(*this);
    m_signals.disconnect_all();
    m_menu_bar.reset();
    if (!m_destroyed)
        gtk_widget_destroy(m_window.get());
}

void GtkNativeWindow::apply_options(WindowOptions const& options)
{
    GtkWindow* window = native();
    gtk_window_set_title(window, options.title.c_str());
    gtk_window_set_default_size(window, points(options.inner_size.width), points(options.inner_size.height));
    // A window that cannot be resized takes the size its content asks for.
    if (!options.resizable)
        gtk_widget_set_size_request(m_slot.get(), points(options.inner_size.width), points(options.inner_size.height));
    if (options.position)
        gtk_window_move(window, points(options.position->x), points(options.position->y));
    gtk_window_set_resizable(window, options.resizable);
    gtk_window_set_decorated(window, options.decorations);
    gtk_window_set_deletable(window, options.closable);
    gtk_window_set_accept_focus(window, options.focusable);
    gtk_window_set_focus_on_map(window, options.focus && options.focusable);
    gtk_window_set_keep_above(window, options.always_on_top);
    gtk_window_set_keep_below(window, options.always_on_bottom);
    gtk_window_set_skip_taskbar_hint(window, options.skip_taskbar);
    if (options.visible_on_all_workspaces)
        gtk_window_stick(window);
    if (options.fullscreen)
        gtk_window_fullscreen(window);
    if (options.maximized)
        gtk_window_maximize(window);
    if (options.background_color)
        apply_background_color(*options.background_color);
    if (options.icon) {
        if (auto icon = pixbuf_from_rgba(options.icon->rgba, options.icon->width, options.icon->height))
            gtk_window_set_icon(window, icon.get());
    }
    unsigned functions = GDK_FUNC_MOVE | GDK_FUNC_RESIZE | GDK_FUNC_MINIMIZE | GDK_FUNC_MAXIMIZE | GDK_FUNC_CLOSE;
    if (!options.resizable)
        functions &= ~GDK_FUNC_RESIZE;
    if (!options.minimizable)
        functions &= ~GDK_FUNC_MINIMIZE;
    if (!options.maximizable)
        functions &= ~GDK_FUNC_MAXIMIZE;
    if (!options.closable)
        functions &= ~GDK_FUNC_CLOSE;
    m_functions = GdkWMFunction(functions);
}

void GtkNativeWindow::apply_background_color(Colour const& colour)
{
    char css[128];
    std::snprintf(css, sizeof css, "window { background-color: rgba(%u, %u, %u, %.4f); }", unsigned(colour.red), unsigned(colour.green),
        unsigned(colour.blue), colour.alpha / 255.0);
    auto provider = GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
    gtk_css_provider_load_from_data(provider.get(), css, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(native())), GTK_STYLE_PROVIDER(provider.get()),
        GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

int GtkNativeWindow::menu_bar_height() const
{
    if (!m_menu_bar)
        return 0;
    int natural = 0;
    gtk_widget_get_preferred_height(m_menu_bar->widget(), nullptr, &natural);
    return natural;
}

// Size hints and the default size cover the whole window, menu bar included, while the
// options speak of the content: the menu bar's height is added to each height.
void GtkNativeWindow::apply_size_hints()
{
    int chrome = menu_bar_height();
    GdkGeometry geometry {};
    unsigned mask = 0;
    if (m_constraints.min_width || m_constraints.min_height) {
        geometry.min_width = m_constraints.min_width ? points(*m_constraints.min_width) : -1;
        geometry.min_height = m_constraints.min_height ? points(*m_constraints.min_height) + chrome : -1;
        mask |= GDK_HINT_MIN_SIZE;
    }
    if (m_constraints.max_width || m_constraints.max_height) {
        geometry.max_width = m_constraints.max_width ? points(*m_constraints.max_width) : G_MAXINT;
        geometry.max_height = m_constraints.max_height ? points(*m_constraints.max_height) + chrome : G_MAXINT;
        mask |= GDK_HINT_MAX_SIZE;
    }
    gtk_window_set_geometry_hints(native(), nullptr, &geometry, GdkWindowHints(mask));
}

void GtkNativeWindow::set_menu_bar(std::unique_ptr<GtkMenuBarView> bar)
{
    int before = menu_bar_height();
    if (m_menu_bar)
        gtk_window_remove_accel_group(native(), m_menu_bar->accelerators());
    m_menu_bar = std::move(bar);
    gtk_box_pack_start(GTK_BOX(m_layout.get()), m_menu_bar->widget(), FALSE, FALSE, 0);
    gtk_window_add_accel_group(native(), m_menu_bar->accelerators());
    int after = menu_bar_height();
    if (gtk_widget_get_realized(m_window.get())) {
        int width = 0;
        int height = 0;
        gtk_window_get_size(native(), &width, &height);
        gtk_window_resize(native(), width, height + after - before);
    } else {
        gtk_window_set_default_size(native(), points(m_requested_inner.width), points(m_requested_inner.height) + after);
    }
    apply_size_hints();
}

void GtkNativeWindow::set_title(std::string const& title)
{
    gtk_window_set_title(native(), title.c_str());
}

std::string GtkNativeWindow::title() const
{
    char const* title = gtk_window_get_title(native());
    return title ? title : "";
}

double GtkNativeWindow::scale_factor() const
{
    return gtk_widget_get_scale_factor(m_window.get());
}

PhysicalSize GtkNativeWindow::inner_size() const
{
    int scale = gtk_widget_get_scale_factor(m_window.get());
    // Until the first allocation the slot has no size of its own; the requested one is
    // what it will get.
    if (!gtk_widget_get_realized(m_slot.get())) {
        return { static_cast<std::uint32_t>(points(m_requested_inner.width) * scale),
            static_cast<std::uint32_t>(points(m_requested_inner.height) * scale) };
    }
    return { static_cast<std::uint32_t>(gtk_widget_get_allocated_width(m_slot.get()) * scale),
        static_cast<std::uint32_t>(gtk_widget_get_allocated_height(m_slot.get()) * scale) };
}

PhysicalPosition GtkNativeWindow::outer_position() const
{
    int scale = gtk_widget_get_scale_factor(m_window.get());
    if (GdkWindow* window = gtk_widget_get_window(m_window.get())) {
        GdkRectangle frame;
        gdk_window_get_frame_extents(window, &frame);
        return { frame.x * scale, frame.y * scale };
    }
    int x = 0;
    int y = 0;
    gtk_window_get_position(native(), &x, &y);
    return { x * scale, y * scale };
}

PhysicalPosition GtkNativeWindow::inner_position() const
{
    int scale = gtk_widget_get_scale_factor(m_window.get());
    GdkWindow* window = gtk_widget_get_window(m_window.get());
    int x = 0;
    int y = 0;
    int slot_x = 0;
    int slot_y = 0;
    if (window && gtk_widget_translate_coordinates(m_slot.get(), m_window.get(), 0, 0, &slot_x, &slot_y)) {
        gdk_window_get_origin(window, &x, &y);
        return { (x + slot_x) * scale, (y + slot_y) * scale };
    }
    // Not laid out yet: the content will sit below the menu bar at the window's position.
    gtk_window_get_position(native(), &x, &y);
    return { x * scale, (y + menu_bar_height()) * scale };
}

PhysicalSize GtkNativeWindow::outer_size() const
{
    int scale = gtk_widget_get_scale_factor(m_window.get());
    if (GdkWindow* window = gtk_widget_get_window(m_window.get())) {
        GdkRectangle frame;
        gdk_window_get_frame_extents(window, &frame);
        return { static_cast<std::uint32_t>(frame.width * scale), static_cast<std::uint32_t>(frame.height * scale) };
    }
    int width = 0;
    int height = 0;
    gtk_window_get_size(native(), &width, &height);
    return { static_cast<std::uint32_t>(width * scale), static_cast<std::uint32_t>(height * scale) };
}

void GtkNativeWindow::set_outer_position(PhysicalPosition position)
{
    double scale = scale_factor();
    gtk_window_move(native(), points(position.x / scale), points(position.y / scale));
}

bool GtkNativeWindow::is_visible() const
{
    return gtk_widget_get_visible(m_window.get());
}

bool GtkNativeWindow::has_window_state(GdkWindowState state) const
{
    GdkWindow* window = gtk_widget_get_window(m_window.get());
    return window && (gdk_window_get_state(window) & state);
}

bool GtkNativeWindow::is_minimized() const
{
    return has_window_state(GDK_WINDOW_STATE_ICONIFIED);
}

bool GtkNativeWindow::is_focused() const
{
    return gtk_window_is_active(native()) || own_menu_holds_grab();
}

bool GtkNativeWindow::is_decorated() const
{
    return gtk_window_get_decorated(native());
}

bool GtkNativeWindow::is_resizable() const
{
    return gtk_window_get_resizable(native());
}

// The window manager's buttons follow the functions the window allows it.
bool GtkNativeWindow::is_maximizable() const
{
    return m_functions & GDK_FUNC_MAXIMIZE;
}

bool GtkNativeWindow::is_minimizable() const
{
    return m_functions & GDK_FUNC_MINIMIZE;
}

bool GtkNativeWindow::is_closable() const
{
    return gtk_window_get_deletable(native());
}

bool GtkNativeWindow::is_enabled() const
{
    return gtk_widget_get_sensitive(m_window.get());
}

// Without a window manager nothing reports the stacking state; what was asked holds.
bool GtkNativeWindow::is_always_on_top() const
{
    return m_always_on_top || has_window_state(GDK_WINDOW_STATE_ABOVE);
}

void GtkNativeWindow::show()
{
    gtk_widget_show(m_window.get());
}

void GtkNativeWindow::focus()
{
    gtk_window_present(native());
}

void GtkNativeWindow::minimize()
{
    gtk_window_iconify(native());
}

bool GtkNativeWindow::is_maximized() const
{
    return gtk_window_is_maximized(native());
}

void GtkNativeWindow::set_maximized(bool maximized)
{
    if (maximized)
        gtk_window_maximize(native());
    else
        gtk_window_unmaximize(native());
}

bool GtkNativeWindow::is_fullscreen() const
{
    return has_window_state(GDK_WINDOW_STATE_FULLSCREEN);
}

void GtkNativeWindow::set_fullscreen(bool fullscreen)
{
    if (fullscreen)
        gtk_window_fullscreen(native());
    else
        gtk_window_unfullscreen(native());
}

void GtkNativeWindow::set_parent(NativeWindow* parent)
{
    auto* gtk_parent = dynamic_cast<GtkNativeWindow*>(parent);
    gtk_window_set_transient_for(native(), gtk_parent ? gtk_parent->native() : nullptr);
    gtk_window_set_destroy_with_parent(native(), gtk_parent != nullptr);
}

void GtkNativeWindow::destroy()
{
    if (m_destroyed)
        return;
    gtk_widget_destroy(m_window.get());
    // The destroy handler has reported it; this covers a handler already disconnected.
    on_destroy(m_window.get());
}

}
