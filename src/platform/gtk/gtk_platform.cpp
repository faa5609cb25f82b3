#include "platform/gtk/gtk_platform.h"

#include "platform/gtk/gtk_about.h"
#include "platform/gtk/gtk_app_menu.h"
#include "platform/gtk/gtk_event_loop.h"
#include "platform/gtk/gtk_monitors.h"
#include "platform/gtk/gtk_window.h"
#include "platform/gtk/wkg_web_context.h"
#include "platform/gtk/wkg_web_view.h"
#include "platform/xdg_folders.h"

#include <gtk/gtk.h>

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

std::optional<std::string_view> optional_text(char const* text)
{
    return text ? std::optional<std::string_view>(text) : std::nullopt;
}

class GtkPlatform final : public Platform {
public:
    std::string_view os_name() const override { return "linux"; }
    EventLoop& loop() override { return m_loop; }

    void set_application_sink(ApplicationEventSink& sink) override
    {
        // Nothing on Linux asks an application to reopen; launching is over once the
        // loop runs.
        m_loop.on_first_run([&sink] { sink.on_launched(); });
    }

    std::vector<MonitorInfo> monitors() const override { return list_monitors(); }
    std::optional<std::size_t> primary_monitor() const override { return primary_monitor_index(); }

    std::optional<std::filesystem::path> user_data_dir() const override
    {
        // Not g_get_user_data_dir(): it takes a relative $XDG_DATA_HOME as it is.
        return xdg_data_home(optional_text(g_getenv("XDG_DATA_HOME")), optional_text(g_get_home_dir()));
    }

    std::optional<std::filesystem::path> downloads_dir() const override
    {
        return xdg_downloads_folder(optional_text(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)),
            optional_text(g_get_home_dir()));
    }

    std::expected<void, std::string> install_menu(Menu const& menu, MenuActivationSink& sink) override
    {
        m_app_menu.install(menu, sink);
        return {};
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
    GtkEventLoop m_loop;
    GtkAppMenu m_app_menu;
    WkgWebContextRegistry m_contexts;
};

}

std::unique_ptr<Platform> make_gtk_platform()
{
    if (!gtk_init_check(nullptr, nullptr))
        return nullptr;
    return std::make_unique<GtkPlatform>();
}

}
