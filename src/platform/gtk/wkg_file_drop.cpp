#include "platform/gtk/wkg_file_drop.h"

#include "platform/gtk/gobject_ptr.h"

namespace orvelant::gtk {

namespace {

GdkAtom uri_list_target()
{
    return gdk_atom_intern_static_string("text/uri-list");
}

bool offers(GdkDragContext* context, GdkAtom target)
{
    for (GList* item = gdk_drag_context_list_targets(context); item; item = item->next) {
        if (GDK_POINTER_TO_ATOM(item->data) == target)
            return true;
    }
    return false;
}

std::vector<std::string> paths_of(GtkSelectionData* selection)
{
    std::vector<std::string> paths;
    GStrvPtr uris(gtk_selection_data_get_uris(selection));
    for (gchar** uri = uris.get(); uri && *uri; ++uri) {
        if (GCharPtr path { g_filename_from_uri(*uri, nullptr, nullptr) })
            paths.emplace_back(path.get());
    }
    return paths;
}

}

WkgFileDrop::WkgFileDrop(GtkWidget* view, WebViewClient& client)
    : m_view(view)
    , m_client(client)
{
    m_signals.connect<&WkgFileDrop::on_drag_motion>(view, "drag-motion", this);
    m_signals.connect<&WkgFileDrop::on_drag_leave>(view, "drag-leave", this);
    m_signals.connect<&WkgFileDrop::on_drag_drop>(view, "drag-drop", this);
    m_signals.connect<&WkgFileDrop::on_drag_data_received>(view, "drag-data-received", this);
}

WkgFileDrop::~WkgFileDrop()
{
    cancel_pending_leave();
}

gboolean WkgFileDrop::on_drag_motion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time)
{
    cancel_pending_leave();
    m_x = x;
    m_y = y;
    switch (m_phase) {
    case Phase::Idle:
        if (offers(context, uri_list_target())) {
            m_phase = Phase::AwaitingPaths;
            gtk_drag_get_data(m_view, context, uri_list_target(), time);
            gdk_drag_status(context, GDK_ACTION_COPY, time);
            return TRUE;
        }
        // A drag from inside the page carries no files.
        m_paths.clear();
        enter(context, time);
        return m_consumed;
    case Phase::AwaitingPaths:
        gdk_drag_status(context, GDK_ACTION_COPY, time);
        return TRUE;
    case Phase::Entered:
        if (!m_consumed || !m_client.on_file_drop({ FileDropPhase::Over, {}, m_x, m_y }))
            return FALSE;
        gdk_drag_status(context, GDK_ACTION_COPY, time);
        return TRUE;
    }
    return FALSE;
}

void WkgFileDrop::enter(GdkDragContext* context, guint time)
{
    m_phase = Phase::Entered;
    m_consumed = m_client.on_file_drop({ FileDropPhase::Enter, m_paths, m_x, m_y });
    if (m_consumed)
        gdk_drag_status(context, GDK_ACTION_COPY, time);
}

void WkgFileDrop::on_drag_data_received(
    GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* selection, guint, guint time)
{
    if (m_phase != Phase::AwaitingPaths)
        return;
    g_signal_stop_emission_by_name(m_view, "drag-data-received");
    m_paths = paths_of(selection);
    enter(context, time);
    if (m_drop_waiting)
        on_drag_drop(m_view, context, static_cast<gint>(m_x), static_cast<gint>(m_y), time);
}

// GTK sends drag-leave right before drag-drop, in the same dispatch; the leave is held
// until the loop is idle so that a drop can cancel it.
void WkgFileDrop::on_drag_leave(GtkWidget*, GdkDragContext*, guint)
{
    if (m_phase == Phase::Idle)
        return;
    if (m_consumed || m_phase == Phase::AwaitingPaths)
        g_signal_stop_emission_by_name(m_view, "drag-leave");
    if (!m_leave_source)
        m_leave_source = g_idle_add(&WkgFileDrop::deliver_leave, this);
}

gboolean WkgFileDrop::deliver_leave(gpointer self)
{
    auto* drop = static_cast<WkgFileDrop*>(self);
    drop->m_leave_source = 0;
    if (drop->m_phase == Phase::Entered && drop->m_consumed)
        drop->m_client.on_file_drop({ FileDropPhase::Leave, {}, 0, 0 });
    drop->reset();
    return G_SOURCE_REMOVE;
}

gboolean WkgFileDrop::on_drag_drop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time)
{
    cancel_pending_leave();
    m_x = x;
    m_y = y;
    if (m_phase == Phase::AwaitingPaths) {
        // The paths are still on their way; the drop completes when they arrive.
        m_drop_waiting = true;
        return TRUE;
    }
    if (m_phase != Phase::Entered || !m_consumed) {
        reset();
        return FALSE;
    }
    bool consumed = m_client.on_file_drop({ FileDropPhase::Drop, m_paths, m_x, m_y });
    reset();
    if (!consumed)
        return FALSE;
    gtk_drag_finish(context, TRUE, FALSE, time);
    return TRUE;
}

void WkgFileDrop::cancel_pending_leave()
{
    if (m_leave_source)
        g_source_remove(m_leave_source);
    m_leave_source = 0;
}

void WkgFileDrop::reset()
{
    m_phase = Phase::Idle;
    m_consumed = false;
    m_drop_waiting = false;
    m_paths.clear();
}

}
