#include "platform/gtk/gtk_platform.h"

#include "platform/gtk/gtk_about.h"
#include "platform/gtk/gtk_app_menu.h"
#include "platform/gtk/gtk_desktop_identity.h"
#include "platform/gtk/gtk_event_loop.h"
#include "platform/gtk/gtk_monitors.h"
#include "platform/gtk/gtk_popup_menu.h"
#include "platform/gtk/gtk_window.h"
#include "platform/gtk/wkg_web_context.h"
#include "platform/gtk/wkg_web_view.h"
#include "platform/xdg_base_dir.h"

#include "platform/display_name.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <malloc.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace orvelant {

namespace {

using namespace orvelant::gtk;

GtkWindow* active_window()
{
    GList* toplevels = gtk_window_list_toplevels();
    GtkWindow* active = nullptr;
    for (GList* item = toplevels; item && !active; item = item->next) {
        if (gtk_window_is_active(GTK_WINDOW(item->data)))
            active = GTK_WINDOW(item->data);
    }
    g_list_free(toplevels);
    return active;
}

gboolean on_termination_signal(gpointer sink)
{
    static_cast<ApplicationEventSink*>(sink)->on_termination_requested();
    return G_SOURCE_CONTINUE;
}

class GtkPlatform final : public Platform {
public:
    ~GtkPlatform() override { remove_signal_sources(); }

    std::string_view os_name() const override { return "linux"; }
    EventLoop& loop() override { return m_loop; }

    void set_application_sink(ApplicationEventSink& sink) override
    {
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

    void show_about(AboutMetadata const& about) override { show_about_dialog(active_window(), about); }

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
        auto view = WkgWebView::create(gtk_window->content_slot(), m_contexts.context_for(options), options, client);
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
    GtkEventLoop m_loop;
    GtkAppMenu m_app_menu;
    std::unique_ptr<GtkPopupMenu> m_popup;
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
    if (!gtk_init_check(nullptr, nullptr)) {
        auto variable = [](char const* name) -> std::optional<std::string> {
            char const* value = std::getenv(name);
            return value && *value ? std::optional<std::string>(value) : std::nullopt;
        };
        return std::unexpected(unopened_display_message(variable("WAYLAND_DISPLAY"), variable("DISPLAY")));
    }
    return std::make_unique<GtkPlatform>();
}

}
