#include "platform/gtk/gtk_menu_rendering.h"

#include "platform/gtk/gtk_pixbuf.h"
#include "platform/platform.h"
#include "platform/predefined_item_kind.h"

#include <algorithm>
#include <set>
#include <utility>

namespace orvelant::gtk {

namespace {

// Items with no GTK counterpart: the Services submenu is filled by macOS itself, and
// hiding other applications is the desktop's business, not an application's, on Linux.
constexpr PredefinedItemKind kinds_without_rendering[] = { PredefinedItemKind::Services, PredefinedItemKind::HideOthers };

bool renders(MenuNode const& node)
{
    auto kind = node.predefined();
    return !kind || std::ranges::find(kinds_without_rendering, *kind) == std::end(kinds_without_rendering);
}

bool is_separator(MenuNode const& node)
{
    return node.predefined() == PredefinedItemKind::Separator;
}

}

GtkMenuRendering::GtkMenuRendering(std::shared_ptr<MenuNode> menu, GtkMenuShell* shell, GtkAccelGroup* accelerators,
    MenuActivationSink& sink, std::optional<WindowId> window)
    : m_accelerators(accelerators)
    , m_sink(sink)
    , m_window(window)
{
    Entry& root = m_entries.emplace_back(Entry { .owner = this, .node = std::move(menu), .items = shell });
    fill(root);
    observe_rendered_nodes();
}

GtkMenuRendering::~GtkMenuRendering()
{
    for (auto const& node : m_observed)
        node->remove_observer(*this);
    // Destroying the widgets drops their handlers, which point into this object.
    if (!m_entries.empty())
        clear(m_entries.front().items);
}

std::optional<GtkMenuRendering::Accelerator> GtkMenuRendering::accelerator_for(MenuNode const& node)
{
    // GNOME's full-screen key, where macOS has its own chord.
    if (node.predefined() == PredefinedItemKind::Fullscreen)
        return Accelerator { GDK_KEY_F11, GdkModifierType(0) };
    if (!node.accelerator())
        return std::nullopt;
    Shortcut const& shortcut = *node.accelerator();
    gunichar character = shortcut.key.size() == 1 ? static_cast<guchar>(shortcut.key[0]) : 0;
    guint key = character ? gdk_unicode_to_keyval(character) : gdk_keyval_from_name(shortcut.key.c_str());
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

bool GtkMenuRendering::activate_reserved(guint key, GdkModifierType modifiers)
{
    auto found = std::ranges::find_if(m_entries, [&](Entry const& entry) {
        auto kind = entry.node->predefined();
        return kind && shortcut_precedes_page(*kind) && entry.accelerator == Accelerator { key, modifiers };
    });
    if (found == m_entries.end() || !found->node->enabled())
        return false;
    // Straight to the item's action rather than through GTK's accelerator lookup, which
    // refuses an item whose menu bar is not mapped yet (a menu installed a moment ago) and
    // would let the key fall through to the page.
    on_activate(nullptr, &*found);
    return true;
}

void GtkMenuRendering::fill(Entry& container)
{
    // Separators left side by side by an item that is not rendered show as one.
    bool after_separator = true;
    for (auto const& item : container.node->items()) {
        if (!renders(*item))
            continue;
        bool separator = is_separator(*item);
        if (separator && after_separator)
            continue;
        Entry& entry = m_entries.emplace_back(Entry { .owner = this, .node = item, .parent = container.items });
        gtk_menu_shell_append(container.items, build(entry));
        after_separator = separator;
    }
    gtk_widget_show_all(GTK_WIDGET(container.items));
}

GtkWidget* GtkMenuRendering::build(Entry& entry)
{
    MenuNode const& node = *entry.node;
    auto hold = [&](auto* object) {
        entry.held.push_back(GObjectPtr<GObject>::retain(G_OBJECT(object)));
        return object;
    };
    if (is_separator(node)) {
        entry.widget = hold(gtk_separator_menu_item_new());
        return entry.widget;
    }
    entry.widget = hold(node.kind() == MenuKind::Check ? gtk_check_menu_item_new() : gtk_menu_item_new());
    entry.label = hold(GTK_LABEL(gtk_accel_label_new("")));
    gtk_label_set_xalign(entry.label, 0.0f);
    gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(entry.label), entry.widget);
    if (node.kind() == MenuKind::Icon) {
        // An icon beside the label: the item holds a box rather than the label alone.
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
        entry.image = hold(GTK_IMAGE(gtk_image_new()));
        gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(entry.image), FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(entry.label), TRUE, TRUE, 0);
        gtk_container_add(GTK_CONTAINER(entry.widget), box);
        update(entry, MenuChange::Icon);
    } else
        gtk_container_add(GTK_CONTAINER(entry.widget), GTK_WIDGET(entry.label));
    update(entry, MenuChange::Text);
    update(entry, MenuChange::Enabled);
    if (node.kind() == MenuKind::Check)
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(entry.widget), node.checked());
    set_accelerator(entry);
    if (holds_items(node.kind())) {
        entry.items = hold(GTK_MENU_SHELL(gtk_menu_new()));
        gtk_menu_set_accel_group(GTK_MENU(entry.items), m_accelerators);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(entry.widget), GTK_WIDGET(entry.items));
        fill(entry);
    } else
        entry.handler = g_signal_connect(entry.widget, "activate", G_CALLBACK(&GtkMenuRendering::on_activate), &entry);
    return entry.widget;
}

void GtkMenuRendering::update(Entry& entry, MenuChange change)
{
    MenuNode const& node = *entry.node;
    if (!entry.widget)
        return;
    switch (change) {
    case MenuChange::Text:
        if (entry.label)
            gtk_label_set_label(entry.label, strip_mnemonics(node.text()).c_str());
        break;
    case MenuChange::Enabled:
        gtk_widget_set_sensitive(entry.widget, node.enabled());
        break;
    case MenuChange::Checked:
        if (GTK_IS_CHECK_MENU_ITEM(entry.widget)) {
            // Setting the state activates the item; that is no click.
            if (entry.handler)
                g_signal_handler_block(entry.widget, entry.handler);
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(entry.widget), node.checked());
            if (entry.handler)
                g_signal_handler_unblock(entry.widget, entry.handler);
        }
        break;
    case MenuChange::Accelerator:
        set_accelerator(entry);
        break;
    case MenuChange::Icon:
        if (entry.image) {
            auto const& icon = node.icon();
            auto pixbuf = icon ? pixbuf_from_rgba(icon->rgba, icon->width, icon->height) : nullptr;
            gtk_image_set_from_pixbuf(entry.image, pixbuf.get());
        }
        break;
    case MenuChange::Items:
        break;
    }
}

void GtkMenuRendering::set_accelerator(Entry& entry)
{
    auto wanted = accelerator_for(*entry.node);
    if (wanted == entry.accelerator || !m_accelerators)
        return;
    if (entry.accelerator)
        gtk_widget_remove_accelerator(entry.widget, m_accelerators, entry.accelerator->key, entry.accelerator->modifiers);
    if (wanted)
        gtk_widget_add_accelerator(entry.widget, "activate", m_accelerators, wanted->key, wanted->modifiers, GTK_ACCEL_VISIBLE);
    entry.accelerator = wanted;
}

void GtkMenuRendering::clear(GtkMenuShell* shell)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->parent != shell) {
            ++it;
            continue;
        }
        if (it->items)
            clear(it->items);
        gtk_widget_destroy(it->widget);
        it = m_entries.erase(it);
    }
}

void GtkMenuRendering::on_menu_changed(MenuNode const& node, MenuChange change)
{
    if (change != MenuChange::Items) {
        for (Entry& entry : m_entries) {
            if (entry.node.get() == &node)
                update(entry, change);
        }
        return;
    }
    // Only the shells of that node are rebuilt; collect them first, as rebuilding one
    // changes the list.
    std::vector<Entry*> containers;
    for (Entry& entry : m_entries) {
        if (entry.node.get() == &node && entry.items)
            containers.push_back(&entry);
    }
    for (Entry* container : containers) {
        // A container inside another one rebuilt just before has gone with it.
        if (std::ranges::none_of(m_entries, [&](Entry const& each) { return &each == container; }))
            continue;
        clear(container->items);
        fill(*container);
    }
    observe_rendered_nodes();
}

void GtkMenuRendering::observe_rendered_nodes()
{
    std::set<MenuNode*> rendered;
    for (Entry const& entry : m_entries)
        rendered.insert(entry.node.get());
    for (auto const& node : m_observed) {
        if (!rendered.contains(node.get()))
            node->remove_observer(*this);
    }
    m_observed.clear();
    std::set<MenuNode*> observed;
    for (Entry const& entry : m_entries) {
        if (observed.insert(entry.node.get()).second) {
            entry.node->add_observer(*this);
            m_observed.push_back(entry.node);
        }
    }
}

void GtkMenuRendering::on_activate(GtkMenuItem*, gpointer data)
{
    auto& entry = *static_cast<Entry*>(data);
    // The click may change the menu and drop this entry: hold what it needs.
    auto node = entry.node;
    GtkMenuRendering& owner = *entry.owner;
    owner.m_sink.on_menu_node(*node, owner.m_window);
}

}
