#include "platform/gtk/wkg_web_view.h"

#include "platform/gtk/wkg_settings.h"
#include "platform/gtk/wkg_web_context.h"
#include "platform/web_view_options.h"

#include <array>

namespace orvelant::gtk {

namespace {

// Engine web view → our object; cleared when the object goes, so context-wide handlers
// (schemes, downloads) never reach a destroyed client.
constexpr char web_view_key[] = "orvelant-web-view";

// A WebDriver driver (WebKitWebDriver) starts the application with the address of the
// engine's inspector server, through which it then asks for a session. Only then are web
// views made for it: the engine hands a session only views created under its control,
// and such a view tells its pages they are automated (navigator.webdriver).
bool driver_waiting()
{
    char const* address = g_getenv("WEBKIT_INSPECTOR_SERVER");
    return address && *address;
}

// A session closes its browsing contexts when it ends; the window closes as by its close
// button, and with the last one the shell ends. Only views under automation listen: for
// any other page, window.close() is not the page's to decide.
void close_window_of(WebKitWebView* view)
{
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
    if (GTK_IS_WINDOW(toplevel))
        gtk_window_close(GTK_WINDOW(toplevel));
}

GdkRGBA to_gdk(Colour const& rgba)
{
    return { rgba.red / 255.0, rgba.green / 255.0, rgba.blue / 255.0, rgba.alpha / 255.0 };
}

char const* to_engine(EditingCommand command)
{
    switch (command) {
    case EditingCommand::Undo:
        return WEBKIT_EDITING_COMMAND_UNDO;
    case EditingCommand::Redo:
        return WEBKIT_EDITING_COMMAND_REDO;
    case EditingCommand::Cut:
        return WEBKIT_EDITING_COMMAND_CUT;
    case EditingCommand::Copy:
        return WEBKIT_EDITING_COMMAND_COPY;
    case EditingCommand::Paste:
        return WEBKIT_EDITING_COMMAND_PASTE;
    case EditingCommand::SelectAll:
        return WEBKIT_EDITING_COMMAND_SELECT_ALL;
    }
    return nullptr;
}

}

std::expected<std::unique_ptr<WkgWebView>, std::string> WkgWebView::create(
    GtkContainer* slot, WkgWebContext& context, WebViewOptions const& options, WebViewClient& client)
{
    // The engine would take a URL it cannot parse without a word and show nothing; the
    // window's creation fails instead, before anything is attached to it.
    if (options.url != "about:blank" && !g_uri_is_valid(options.url.c_str(), G_URI_FLAGS_PARSE_RELAXED, nullptr))
        return std::unexpected("the URL " + options.url + " cannot be parsed");
    for (auto const& scheme : options.custom_schemes)
        context.add_scheme(scheme);
    if (options.automation || driver_waiting())
        context.answer_automation(options.automation);
    bool controlled = options.automation && driver_waiting();

    auto settings = make_settings(options);
    auto content = make_user_content(options);
    auto view = GObjectPtr<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context",
        context.native(), "settings", settings.get(), "user-content-manager", content.get(),
        "is-controlled-by-automation", controlled, nullptr)));

    std::unique_ptr<WkgWebView> self(new WkgWebView(view, context, options, client));
    self->connect_signals(options);
    if (controlled) {
        context.offer_to_automation(view.get());
        self->m_signals.connect<&close_window_of>(view.get(), "close", nullptr);
    }
    if (options.script_message_handler
        && !webkit_user_content_manager_register_script_message_handler(
            content.get(), options.script_message_handler->c_str()))
        return std::unexpected("the script message handler " + *options.script_message_handler + " is already registered");

    if (options.background_colour) {
        GdkRGBA colour = to_gdk(*options.background_colour);
        webkit_web_view_set_background_color(view.get(), &colour);
    }
    gtk_container_add(slot, GTK_WIDGET(view.get()));
    gtk_widget_show(GTK_WIDGET(view.get()));
    if (options.url != "about:blank")
        webkit_web_view_load_uri(view.get(), options.url.c_str());
    return self;
}

WkgWebView::WkgWebView(GObjectPtr<WebKitWebView> view, WkgWebContext& context, WebViewOptions const& options,
    WebViewClient& client)
    : m_view(std::move(view))
    , m_context(context)
    , m_client(client)
    , m_tls_errors_ignored_host(options.tls_errors_ignored_host)
{
    g_object_set_data(G_OBJECT(m_view.get()), web_view_key, this);
}

WkgWebView::~WkgWebView()
{
    g_object_set_data(G_OBJECT(m_view.get()), web_view_key, nullptr);
    m_context.withdraw_from_automation(m_view.get());
    m_signals.disconnect_all();
    m_retry_timer.cancel();
    m_file_drop.reset();
    // Answers still owed to this web view's requests fail them when they come.
    m_lifetime.reset();
    // Detaching drops the window's reference; ours goes last, which ends the page.
    if (GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(m_view.get())))
        gtk_container_remove(GTK_CONTAINER(parent), GTK_WIDGET(m_view.get()));
}

WkgWebView* WkgWebView::from(WebKitWebView* view)
{
    if (!view)
        return nullptr;
    return static_cast<WkgWebView*>(g_object_get_data(G_OBJECT(view), web_view_key));
}

void WkgWebView::connect_signals(WebViewOptions const& options)
{
    WebKitWebView* view = m_view.get();
    m_signals.connect<&WkgWebView::on_decide_policy>(view, "decide-policy", this);
    m_signals.connect<&WkgWebView::on_create>(view, "create", this);
    m_signals.connect<&WkgWebView::on_load_changed>(view, "load-changed", this);
    m_signals.connect<&WkgWebView::on_web_process_terminated>(view, "web-process-terminated", this);
    m_signals.connect<&WkgWebView::on_load_failed_with_tls_errors>(view, "load-failed-with-tls-errors", this);
    m_signals.connect<&WkgWebView::on_load_failed>(view, "load-failed", this);
    m_signals.connect<&WkgWebView::on_network_changed>(g_network_monitor_get_default(), "network-changed", this);
    m_signals.connect<&WkgWebView::on_run_file_chooser>(view, "run-file-chooser", this);
    m_signals.connect<&WkgWebView::on_permission_request>(view, "permission-request", this);
    m_signals.connect<&WkgWebView::on_script_dialog>(view, "script-dialog", this);
    m_signals.connect<&WkgWebView::on_print>(view, "print", this);
    if (options.script_message_handler) {
        // Connected before the name is registered, so no early message is missed.
        std::string signal = "script-message-received::" + *options.script_message_handler;
        m_signals.connect<&WkgWebView::on_script_message>(
            webkit_web_view_get_user_content_manager(view), signal.c_str(), this);
    }
    m_mouse_buttons = std::make_unique<WkgMouseButtons>(GTK_WIDGET(view), m_client);
    if (options.drag_drop_enabled)
        m_file_drop = std::make_unique<WkgFileDrop>(GTK_WIDGET(view), m_client);
}

void WkgWebView::load_url(std::string const& url)
{
    webkit_web_view_load_uri(m_view.get(), url.c_str());
}

void WkgWebView::evaluate_script(std::string const& script)
{
    webkit_web_view_evaluate_javascript(m_view.get(), script.data(), static_cast<gssize>(script.size()), nullptr,
        nullptr, nullptr, nullptr, nullptr);
}

void WkgWebView::reload()
{
    webkit_web_view_reload(m_view.get());
}

std::string WkgWebView::url() const
{
    char const* uri = webkit_web_view_get_uri(m_view.get());
    return uri ? uri : "";
}

void WkgWebView::editing_command(EditingCommand command)
{
    if (char const* name = to_engine(command))
        webkit_web_view_execute_editing_command(m_view.get(), name);
}

void WkgWebView::focus()
{
    gtk_widget_grab_focus(GTK_WIDGET(m_view.get()));
}

PhysicalPosition WkgWebView::position() const
{
    GtkWidget* widget = GTK_WIDGET(m_view.get());
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    int scale = gtk_widget_get_scale_factor(widget);
    int x = 0;
    int y = 0;
    // Until both are laid out there is no offset to tell.
    if (!gtk_widget_is_toplevel(toplevel) || !gtk_widget_translate_coordinates(widget, toplevel, 0, 0, &x, &y))
        return {};
    return { x * scale, y * scale };
}

PhysicalSize WkgWebView::size() const
{
    GtkWidget* widget = GTK_WIDGET(m_view.get());
    int scale = gtk_widget_get_scale_factor(widget);
    return { static_cast<std::uint32_t>(gtk_widget_get_allocated_width(widget) * scale),
        static_cast<std::uint32_t>(gtk_widget_get_allocated_height(widget) * scale) };
}

void WkgWebView::on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result)
{
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // The bridge speaks in strings; anything else a page posts is not a message for it.
    if (!jsc_value_is_string(value))
        return;
    // The engine's copy is handed on as it is: a payload is not copied again on its way to
    // the bridge.
    GCharPtr body(jsc_value_to_string(value));
    m_client.on_script_message(body ? std::string_view(body.get()) : std::string_view(), url());
}

}
