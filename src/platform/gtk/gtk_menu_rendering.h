#pragma once

#include "platform/gtk/gobject_ptr.h"
#include "platform/menu_node.h"
#include "platform/native_window.h"

#include <gtk/gtk.h>

#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace orvelant {
class MenuActivationSink;
}

namespace orvelant::gtk {

// A menu node's items rendered into a GtkMenuShell (a bar or a popup menu) and kept in
// step with the node: a changed property updates the widgets of that item, changed items
// rebuild only the submenu that holds them. Activations go to the sink with `window`.
class GtkMenuRendering final : public MenuObserver {
public:
    GtkMenuRendering(std::shared_ptr<MenuNode> menu, GtkMenuShell* shell, GtkAccelGroup* accelerators,
        MenuActivationSink&, std::optional<WindowId> window);
    ~GtkMenuRendering() override;
    GtkMenuRendering(GtkMenuRendering const&) = delete;
    GtkMenuRendering& operator=(GtkMenuRendering const&) = delete;

    void on_menu_changed(MenuNode const&, MenuChange) override;

    // When the key (lower case, with only the accelerator modifiers) is the shortcut of an
    // enabled rendered item that shortcut_precedes_page reserves, activates that item and
    // returns true.
    bool activate_reserved(guint key, GdkModifierType modifiers);

private:
    struct Accelerator {
        guint key;
        GdkModifierType modifiers;
        bool operator==(Accelerator const&) const = default;
    };
    // One rendered node: the item widget, and for a menu or submenu the shell of its items.
    struct Entry {
        GtkMenuRendering* owner;
        std::shared_ptr<MenuNode> node;
        GtkWidget* widget { nullptr };
        GtkLabel* label { nullptr };
        GtkImage* image { nullptr };
        GtkMenuShell* parent { nullptr };
        GtkMenuShell* items { nullptr };
        std::optional<Accelerator> accelerator;
        gulong handler { 0 };
        // Held, so that a rendering that outlives its window's widgets (destroyed with the
        // window before the window object goes) never touches freed ones.
        std::vector<GObjectPtr<GObject>> held;
    };

    static void on_activate(GtkMenuItem*, gpointer entry);
    static std::optional<Accelerator> accelerator_for(MenuNode const&);

    void fill(Entry& container);
    void clear(GtkMenuShell* shell);
    GtkWidget* build(Entry&);
    void update(Entry&, MenuChange);
    void set_accelerator(Entry&);
    void observe_rendered_nodes();

    GtkAccelGroup* m_accelerators;
    MenuActivationSink& m_sink;
    std::optional<WindowId> m_window;
    // Stable addresses: the signal handlers point at these.
    std::list<Entry> m_entries;
    std::vector<std::shared_ptr<MenuNode>> m_observed;
};

}
