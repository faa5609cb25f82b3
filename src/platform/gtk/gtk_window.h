#pragma once

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_menu_bar.h"
#include "platform/gtk/gtk_signal.h"
#include "platform/native_window.h"
#include "platform/window_events.h"
#include "platform/window_options.h"

#include <gtk/gtk.h>

#include <memory>
#include <optional>

namespace orvelant::gtk {

class GtkAppMenu;

// A GtkWindow holding, top to bottom, the menu bar (once a menu is installed) and the
// content slot that the web view fills. Sizes given to and reported by it are those of
// the content slot, so the menu bar never counts as content.
class GtkNativeWindow final : public NativeWindow {
public:
    GtkNativeWindow(WindowId, WindowOptions const&, WindowEventSink&, GtkAppMenu&);
    ~GtkNativeWindow() override;

    GtkWindow* native() const { return GTK_WINDOW(m_window.get()); }
    GtkContainer* content_slot() const { return GTK_CONTAINER(m_slot.get()); }
    void set_menu_bar(std::unique_ptr<GtkMenuBarView>);

    WindowId id() const override { return m_id; }
    void set_title(std::string const&) override;
    std::string title() const override;
    double scale_factor() const override;
    PhysicalSize inner_size() const override;
    PhysicalPosition inner_position() const override;
    PhysicalSize outer_size() const override;
    PhysicalPosition outer_position() const override;
    void set_outer_position(PhysicalPosition) override;
    Theme theme() const override;
    bool is_visible() const override;
    bool is_minimized() const override;
    bool is_focused() const override;
    bool is_decorated() const override;
    bool is_resizable() const override;
    bool is_maximizable() const override;
    bool is_minimizable() const override;
    bool is_closable() const override;
    bool is_enabled() const override;
    bool is_always_on_top() const override;
    void show() override;
    void focus() override;
    void minimize() override;
    bool is_maximized() const override;
    void set_maximized(bool) override;
    bool is_fullscreen() const override;
    void set_fullscreen(bool) override;
    void set_parent(NativeWindow* parent) override;
    void destroy() override;

private:
    void apply_options(WindowOptions const&);
    void apply_background_color(Colour const&);
    void apply_size_hints();
    int menu_bar_height() const;
    bool has_window_state(GdkWindowState) const;

    // Native notifications (gtk_window_events.cpp).
    void connect_events();
    gboolean on_configure(GtkWidget*, GdkEventConfigure*);
    void on_content_allocated(GtkWidget*, GdkRectangle*);
    gboolean on_focus_in(GtkWidget*, GdkEventFocus*);
    gboolean on_focus_out(GtkWidget*, GdkEventFocus*);
    bool own_menu_holds_grab() const;
    void report_focus(bool focused);
    void on_scale_factor(GObject*, GParamSpec*);
    void on_theme_setting(GtkSettings*, GParamSpec*);
    gboolean on_delete(GtkWidget*, GdkEvent*);
    void on_destroy(GtkWidget*);
    gboolean on_key_press(GtkWidget*, GdkEventKey*);
    void on_realize(GtkWidget*);

    WindowId m_id;
    WindowEventSink& m_sink;
    GtkAppMenu& m_app_menu;
    GObjectPtr<GtkWidget> m_window;
    GObjectPtr<GtkWidget> m_layout;
    GObjectPtr<GtkWidget> m_slot;
    std::unique_ptr<GtkMenuBarView> m_menu_bar;

    LogicalSize m_requested_inner;
    SizeConstraints m_constraints;
    bool m_resizable { true };
    bool m_always_on_top { false };
    std::optional<Theme> m_forced_theme;
    GdkWMFunction m_functions { GDK_FUNC_ALL };

    std::optional<PhysicalSize> m_reported_size;
    std::optional<PhysicalPosition> m_reported_position;
    std::optional<Theme> m_reported_theme;
    std::optional<bool> m_reported_focus;
    bool m_destroyed { false };
    SignalConnections m_signals;
};

}
