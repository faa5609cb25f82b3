#include "platform/gtk/gtk_menu_bar.h"

#include "platform/platform.h"
#include "shell/menu.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace orvelant::gtk {

namespace {

struct Accelerator {
    guint key;
    GdkModifierType modifiers;
};

// Items with no GTK counterpart: the Services submenu is filled by macOS itself, and
// hiding other applications is the desktop's business, not an application's, on Linux.
constexpr PredefinedItemKind kinds_without_rendering[] = { PredefinedItemKind::Services, PredefinedItemKind::HideOthers };

// Where GNOME's convention differs from the shortcut the menu carries.
constexpr std::pair<PredefinedItemKind, Accelerator> gnome_accelerators[] = {
    { PredefinedItemKind::Fullscreen, { GDK_KEY_F11, GdkModifierType(0) } },
};

bool renders(PredefinedItemKind kind)
{
    return std::ranges::find(kinds_without_rendering, kind) == std::end(kinds_without_rendering);
}

std::optional<Accelerator> accelerator_for(MenuItem const& item)
{
    for (auto const& [kind, accelerator] : gnome_accelerators) {
        if (kind == item.kind)
            return accelerator;
    }
    if (!item.shortcut)
        return std::nullopt;
    Shortcut const& shortcut = *item.shortcut;
    guint key = GDK_KEY_VoidSymbol;
    gunichar character = shortcut.key.size() == 1 ? static_cast<guchar>(shortcut.key[0]) : 0;
    key = character ? gdk_unicode_to_keyval(character) : gdk_keyval_from_name(shortcut.key.c_str());
    if (key == GDK_KEY_VoidSymbol || key == 0)
        return std::nullopt;
    // No Command key here: Ctrl stands in for it, as for Control.
    unsigned modifiers = 0;
    if (shortcut.modifiers.contains(Modifier::Command) || shortcut.modifiers.contains(Modifier::Control))
        modifiers |= GDK_CONTROL_MASK;
    if (shortcut.modifiers.contains(Modifier::Shift))
        modifiers |= GDK_SHIFT_MASK;
    if (shortcut.modifiers.contains(Modifier::Option))
        modifiers |= GDK_MOD1_MASK;
    return Accelerator { gdk_keyval_to_lower(key), GdkModifierType(modifiers) };
}

}

GtkMenuBarView::GtkMenuBarView(Menu const& menu, MenuActivationSink& sink, WindowId window)
    : m_bar(GObjectPtr<GtkWidget>::adopt(gtk_menu_bar_new()))
    , m_accelerators(GObjectPtr<GtkAccelGroup>::adopt(gtk_accel_group_new()))
    , m_sink(sink)
    , m_window(window)
{
    for (Submenu const& submenu : menu.submenus) {
        GtkWidget* title = gtk_menu_item_new_with_label(strip_mnemonics(submenu.title).c_str());
        GtkWidget* items = gtk_menu_new();
        gtk_menu_set_accel_group(GTK_MENU(items), m_accelerators.get());
        // Separators left side by side by an item that is not rendered show as one.
        bool after_separator = true;
        for (MenuItem const& item : submenu.items) {
            if (!renders(item.kind))
                continue;
            bool separator = item.kind == PredefinedItemKind::Separator;
            if (separator && after_separator)
                continue;
            gtk_menu_shell_append(GTK_MENU_SHELL(items), build_item(item));
            after_separator = separator;
        }
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), items);
        gtk_widget_set_sensitive(title, submenu.enabled);
        gtk_menu_shell_append(GTK_MENU_SHELL(m_bar.get()), title);
    }
    gtk_widget_show_all(m_bar.get());
}

GtkMenuBarView::~GtkMenuBarView()
{
    m_signals.disconnect_all();
    // A window being destroyed has already taken its bar down.
    if (GtkWidget* parent = gtk_widget_get_parent(m_bar.get()))
        gtk_container_remove(GTK_CONTAINER(parent), m_bar.get());
}

GtkWidget* GtkMenuBarView::build_item(MenuItem const& item)
{
    if (item.kind == PredefinedItemKind::Separator)
        return gtk_separator_menu_item_new();
    GtkWidget* widget = gtk_menu_item_new_with_label(strip_mnemonics(item.label).c_str());
    gtk_widget_set_sensitive(widget, item.enabled);
    if (auto accelerator = accelerator_for(item)) {
        gtk_widget_add_accelerator(
            widget, "activate", m_accelerators.get(), accelerator->key, accelerator->modifiers, GTK_ACCEL_VISIBLE);
    }
    Activation& activation = m_activations.emplace_back(Activation { this, item.kind });
    m_signals.connect<&Activation::on_activate>(GTK_MENU_ITEM(widget), "activate", &activation);
    return widget;
}

void GtkMenuBarView::Activation::on_activate(GtkMenuItem*)
{
    bar->m_sink.on_menu_item(kind, bar->m_window);
}

}
