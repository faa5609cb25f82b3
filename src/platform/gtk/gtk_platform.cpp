#include "platform/gtk/gtk_platform.h"

#include "platform/gtk/gtk_about.h"
#include "platform/gtk/gtk_app_menu.h"
#include "platform/gtk/gtk_desktop_identity.h"
#include "platform/gtk/gtk_event_loop.h"
#include "platform/gtk/gtk_frame_extents.h"
#include "platform/gtk/gtk_monitors.h"
#include "platform/gtk/gtk_popup_menu.h"
#include "platform/gtk/gtk_single_instance.h"
#include "platform/gtk/gtk_window.h"
#include "platform/window_options.h"
#include "platform/gtk/wkg_settings.h"
#include "platform/gtk/wkg_web_context.h"
#include "platform/gtk/wkg_web_view.h"
#include "platform/xdg_base_dir.h"

#include "platform/display_name.h"

#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <malloc.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace orvelant {

namespace {

using namespace orvelant::gtk;

// The window a dialog belongs to: the active application window, else the first visible
// one. Dialogs and menus are not application windows.
GtkWindow* dialog_parent()
{
    GList* toplevels = gtk_window_list_toplevels();
    GtkWindow* active = nullptr;
    GtkWindow* visible = nullptr;
    for (GList* item = toplevels; item && !active; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL || GTK_IS_DIALOG(window)
            || !gtk_widget_get_visible(GTK_WIDGET(window)))
            continue;
        if (gtk_window_is_active(window))
            active = window;
        else if (!visible)
            visible = window;
    }
    g_list_free(toplevels);
    return active ? active : visible;
}

// The application's own windows that are shown, dialogs and menus left out.
std::vector<GtkWindow*> visible_application_windows()
{
    std::vector<GtkWindow*> windows;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL && !GTK_IS_DIALOG(window)
            && gtk_widget_get_visible(GTK_WIDGET(window)))
            windows.push_back(window);
    }
    g_list_free(toplevels);
    return windows;
}

// The height GTK gives a menu bar (application pixels): one text row, whatever its items.
std::uint32_t menu_bar_height()
{
    GtkWidget* bar = g_object_ref_sink(gtk_menu_bar_new());
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), gtk_menu_item_new_with_label("File"));
    gtk_widget_show_all(bar);
    int natural = 0;
    gtk_widget_get_preferred_height(bar, nullptr, &natural);
    gtk_widget_destroy(bar);
    g_object_unref(bar);
    return natural > 0 ? static_cast<std::uint32_t>(natural) : 0;
}

// The time of the user's action a launch answers. An X11 startup id carries it after
// "_TIME"; without one the launch is now, in the X server's clock, so that the window
// manager's focus-stealing prevention sees a fresh request rather than our last event.
guint32 launch_time(GtkWindow* window, std::string const& token)
{
    if (auto at = token.rfind("_TIME"); at != std::string::npos) {
        char* end = nullptr;
        unsigned long long time = g_ascii_strtoull(token.c_str() + at + 5, &end, 10);
        if (end && *end == '\0' && time > 0 && time <= G_MAXUINT32)
            return static_cast<guint32>(time);
    }
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
    if (native && GDK_IS_X11_WINDOW(native))
        return gdk_x11_get_server_time(native);
    return GDK_CURRENT_TIME;
}

gboolean on_termination_signal(gpointer sink)
{
    static_cast<ApplicationEventSink*>(sink)->on_termination_requested();
    return G_SOURCE_CONTINUE;
}

class GtkPlatform final : public Platform {
public:
    explicit GtkPlatform(std::string launch_token)
        : m_single_instance(std::move(launch_token))
    {
    }
    ~GtkPlatform() override { remove_signal_sources(); }

    LaunchClaim claim_launch(std::string const& application_id) override
    {
        return m_single_instance.claim(application_id, [this](std::string const& token) { on_later_launch(token); });
    }

    std::string_view os_name() const override { return "linux"; }
    EventLoop& loop() override { return m_loop; }

    void set_application_sink(ApplicationEventSink& sink) override
    {
        m_sink = &sink;
        // Nothing on Linux asks an application to reopen; launching is over once the
        // loop runs.
        m_loop.on_first_run([&sink] { sink.on_launched(); });
        // The signals' default action would end the process at once, without the exit
        // event, released resources or flushed website data. GLib takes them to the
        // loop, where ending is an ordinary turn.
        remove_signal_sources();
        for (std::size_t index = 0; index < termination_signals.size(); ++index)
            m_signal_sources[index] = g_unix_signal_add(termination_signals[index], &on_termination_signal, &sink);
    }

    void set_desktop_identity(DesktopIdentity const& identity) override { apply_desktop_identity(identity); }

    FrameExtents frame_extents(WindowOptions const& options) const override
    {
        FrameExtents extents {};
        if (options.decorations) {
            if (auto frame = window_manager_frame_estimate(gdk_display_get_default()))
                extents = *frame;
        }
        // Every window shows the application menu as a bar above its content.
        if (m_app_menu.sink())
            extents.top += menu_bar_height() * gdk_window_get_scale_factor(gdk_get_default_root_window());
        return extents;
    }

    std::vector<MonitorInfo> monitors() const override { return list_monitors(); }
    std::optional<std::size_t> primary_monitor() const override { return primary_monitor_index(); }
    std::optional<PhysicalPoint> cursor_position() const override { return pointer_position(); }

    std::optional<std::filesystem::path> user_data_dir() const override
    {
        // Not g_get_user_data_dir(): it takes a relative $XDG_DATA_HOME as it is.
        return xdg_base_dir(g_getenv("XDG_DATA_HOME"), g_get_home_dir(), ".local/share");
    }

    std::optional<std::filesystem::path> user_cache_dir() const override
    {
        return xdg_base_dir(g_getenv("XDG_CACHE_HOME"), g_get_home_dir(), ".cache");
    }

    std::optional<std::filesystem::path> downloads_dir() const override
    {
        // Named whether or not it exists yet: a missing one is made when a download needs it.
        return xdg_base_dir(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD), g_get_home_dir(), "Downloads");
    }

    std::expected<void, std::string> set_app_menu(std::shared_ptr<MenuNode> menu, MenuActivationSink& sink) override
    {
        m_app_menu.install(std::move(menu), sink);
        return {};
    }

    void set_window_menu(NativeWindow& window, std::shared_ptr<MenuNode> menu) override
    {
        if (auto* gtk_window = dynamic_cast<GtkNativeWindow*>(&window))
            m_app_menu.set_window_menu(*gtk_window, std::move(menu));
    }

    void popup_menu(NativeWindow& window, std::shared_ptr<MenuNode> menu, std::optional<LogicalPosition> at) override
    {
        auto* gtk_window = dynamic_cast<GtkNativeWindow*>(&window);
        if (!gtk_window || !m_app_menu.sink())
            return;
        // One context menu at a time; the next replaces it.
        m_popup.reset();
        m_popup = std::make_unique<GtkPopupMenu>(std::move(menu), *gtk_window, *m_app_menu.sink(), at);
    }

    void show_about(AboutMetadata const& about) override { m_about.show(dialog_parent(), about); }

    std::expected<std::unique_ptr<NativeWindow>, std::string> create_window(
        WindowId id, WindowOptions const& options, WindowEventSink& sink) override
    {
        return std::make_unique<GtkNativeWindow>(id, options, sink, m_app_menu);
    }

    std::expected<std::unique_ptr<NativeWebView>, std::string> create_web_view(
        NativeWindow& window, WebViewOptions const& options, WebViewClient& client) override
    {
        auto* gtk_window = dynamic_cast<GtkNativeWindow*>(&window);
        if (!gtk_window)
            return std::unexpected("the window is not a GTK window");
        auto& context = m_contexts.context_for(options);
        // Before the first page: the engine's spell checker reads its settings when a web
        // process starts.
        enable_spell_checking(context.native());
        auto view = WkgWebView::create(gtk_window->content_slot(), context, options, client);
        if (!view)
            return std::unexpected(view.error());
        return std::unique_ptr<NativeWebView>(std::move(*view));
    }

    void activate() override
    {
        GList* toplevels = gtk_window_list_toplevels();
        for (GList* item = toplevels; item; item = item->next) {
            if (gtk_widget_get_visible(GTK_WIDGET(item->data)))
                gtk_window_present(GTK_WINDOW(item->data));
        }
        g_list_free(toplevels);
    }

private:
    // Another launch of the application: as a desktop does for a running application, its
    // windows come to the front, the first one focused with the launch's token; then the
    // core hears it as a reopen.
    void on_later_launch(std::string const& token)
    {
        auto windows = visible_application_windows();
        for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
            bool focused = std::next(window) == windows.rend();
            if (focused && !token.empty())
                gtk_window_set_startup_id(*window, token.c_str());
            gtk_window_present_with_time(*window, launch_time(*window, focused ? token : std::string()));
        }
        if (m_sink)
            m_sink->on_reopen(!windows.empty());
    }

    static constexpr std::array termination_signals { SIGTERM, SIGINT, SIGHUP };

    // The last source of a signal gone, GLib gives the signal its default action back.
    void remove_signal_sources()
    {
        for (auto& source : m_signal_sources) {
            if (source)
                g_source_remove(source);
            source = 0;
        }
    }

    std::array<guint, termination_signals.size()> m_signal_sources {};
    ApplicationEventSink* m_sink { nullptr };
    GtkSingleInstance m_single_instance;
    GtkEventLoop m_loop;
    GtkAppMenu m_app_menu;
    std::unique_ptr<GtkPopupMenu> m_popup;
    GtkAboutWindow m_about;
    WkgWebContextRegistry m_contexts;
};

// A large payload from a page becomes millions of small values and a few big arrays, and
// is gone again a moment later. glibc hands such memory back to the kernel as soon as it
// is freed (blocks over 128 KiB are mapped one by one; a heap top over 128 KiB is cut),
// so the next payload faults every page in afresh: on a virtual machine that was most of
// the time spent parsing a megabyte. The heap now keeps blocks up to 32 MiB and up to
// 64 MiB of free top; anything larger still goes straight back.
void keep_freed_heap_for_reuse()
{
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

}

std::expected<std::unique_ptr<Platform>, std::string> make_gtk_platform()
{
    keep_freed_heap_for_reuse();
    // GDK takes the launcher's token out of the environment as it opens the display.
    std::string launch_token = GtkSingleInstance::launch_token_from_environment();
    if (!gtk_init_check(nullptr, nullptr)) {
        auto variable = [](char const* name) -> std::optional<std::string> {
            char const* value = std::getenv(name);
            return value && *value ? std::optional<std::string>(value) : std::nullopt;
        };
        return std::unexpected(unopened_display_message(variable("WAYLAND_DISPLAY"), variable("DISPLAY")));
    }
    return std::make_unique<GtkPlatform>(std::move(launch_token));
}

}
