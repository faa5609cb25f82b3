#include "file_drag_source.h"

namespace orvelant::test_support {

FileDragSource::FileDragSource(std::filesystem::path const& file, int x, int y)
    : m_uri(gtk::GCharPtr(g_filename_to_uri(file.c_str(), nullptr, nullptr)).get())
    , m_window(gtk::GObjectPtr<GtkWidget>::retain(gtk_window_new(GTK_WINDOW_POPUP)))
{
    GtkWidget* area = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(m_window.get()), area);
    gtk_window_set_default_size(GTK_WINDOW(m_window.get()), 100, 100);
    gtk_window_move(GTK_WINDOW(m_window.get()), x, y);
    GtkTargetEntry target { const_cast<gchar*>("text/uri-list"), 0, 0 };
    gtk_drag_source_set(area, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
    m_signals.connect<&FileDragSource::on_drag_data_get>(area, "drag-data-get", this);
    gtk_widget_show_all(m_window.get());
}

FileDragSource::~FileDragSource()
{
    m_signals.disconnect_all();
    gtk_widget_destroy(m_window.get());
}

bool FileDragSource::mapped() const
{
    return gtk_widget_get_mapped(m_window.get());
}

std::optional<std::pair<int, int>> FileDragSource::centre() const
{
    GdkWindow* window = gtk_widget_get_window(m_window.get());
    if (!mapped() || !window)
        return std::nullopt;
    int x = 0;
    int y = 0;
    gdk_window_get_origin(window, &x, &y);
    return std::pair { x + 50, y + 50 };
}

void FileDragSource::on_drag_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint)
{
    gchar* uris[] = { const_cast<gchar*>(m_uri.c_str()), nullptr };
    gtk_selection_data_set_uris(data, uris);
}

bool start_pointer_script(std::string const& arguments, bool& exited)
{
    std::string command = "xdotool " + arguments;
    gchar** argv = nullptr;
    if (!g_shell_parse_argv(command.c_str(), nullptr, &argv, nullptr))
        return false;
    GPid child = 0;
    bool spawned = g_spawn_async(nullptr, argv, nullptr,
        GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr, &child, nullptr);
    g_strfreev(argv);
    if (!spawned)
        return false;
    g_child_watch_add(child, [](GPid pid, gint, gpointer done) {
        *static_cast<bool*>(done) = true;
        g_spawn_close_pid(pid);
    }, &exited);
    return true;
}

}
