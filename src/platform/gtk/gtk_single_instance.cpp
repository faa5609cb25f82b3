#include "platform/gtk/gtk_single_instance.h"

#include <filesystem>
#include <system_error>

// A GApplication that carries launch tokens: the platform data of an activation is the
// only place GApplication lets them travel, and only a subclass reads and writes it.
struct OrvelantApplication {
    GApplication parent;
};
struct OrvelantApplicationClass {
    GApplicationClass parent_class;
};
G_DEFINE_TYPE(OrvelantApplication, orvelant_application, G_TYPE_APPLICATION)

namespace orvelant::gtk {

namespace {

// The names desktops use for the token in an activation's platform data.
constexpr char const* token_keys[] { "activation-token", "desktop-startup-id" };
constexpr char const* instance_key = "orvelant-single-instance";

GtkSingleInstance* instance_of(GApplication* application)
{
    return static_cast<GtkSingleInstance*>(g_object_get_data(G_OBJECT(application), instance_key));
}

// GDBus would otherwise fall back to starting a bus of its own (X11 autolaunch), which
// is no session: another launch would not find it.
bool session_bus_known()
{
    if (char const* address = g_getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    if (!g_getenv("XDG_RUNTIME_DIR"))
        return false;
    std::error_code error;
    return std::filesystem::is_socket(std::filesystem::path(g_get_user_runtime_dir()) / "bus", error);
}

}

}

static void orvelant_application_add_platform_data(GApplication* application, GVariantBuilder* builder)
{
    G_APPLICATION_CLASS(orvelant_application_parent_class)->add_platform_data(application, builder);
    auto* instance = orvelant::gtk::instance_of(application);
    if (!instance || instance->own_token().empty())
        return;
    for (char const* key : orvelant::gtk::token_keys)
        g_variant_builder_add(builder, "{sv}", key, g_variant_new_string(instance->own_token().c_str()));
}

static void orvelant_application_before_emit(GApplication* application, GVariant* platform_data)
{
    G_APPLICATION_CLASS(orvelant_application_parent_class)->before_emit(application, platform_data);
    auto* instance = orvelant::gtk::instance_of(application);
    if (!instance)
        return;
    char const* token = nullptr;
    for (char const* key : orvelant::gtk::token_keys) {
        if (!token)
            g_variant_lookup(platform_data, key, "&s", &token);
    }
    instance->received_token(token ? token : "");
}

static void orvelant_application_class_init(OrvelantApplicationClass* klass)
{
    auto* application_class = G_APPLICATION_CLASS(klass);
    application_class->add_platform_data = &orvelant_application_add_platform_data;
    application_class->before_emit = &orvelant_application_before_emit;
}

static void orvelant_application_init(OrvelantApplication*)
{
}

namespace orvelant::gtk {

GtkSingleInstance::GtkSingleInstance(std::string launch_token)
    : m_launch_token(std::move(launch_token))
{
}

GtkSingleInstance::~GtkSingleInstance()
{
    if (m_application) {
        g_signal_handlers_disconnect_by_data(m_application.get(), this);
        g_object_set_data(G_OBJECT(m_application.get()), instance_key, nullptr);
    }
}

std::string GtkSingleInstance::launch_token_from_environment()
{
    for (char const* name : { "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID" }) {
        char const* value = g_getenv(name);
        if (value && *value && g_utf8_validate(value, -1, nullptr))
            return value;
    }
    return {};
}

LaunchClaim GtkSingleInstance::claim(std::string const& application_id, std::function<void(std::string const&)> on_launch)
{
    if (m_application || !session_bus_known() || !g_application_id_is_valid(application_id.c_str()))
        return LaunchClaim::ThisProcess;
    auto application = GObjectPtr<GApplication>::adopt(G_APPLICATION(g_object_new(orvelant_application_get_type(),
        "application-id", application_id.c_str(), "flags", G_APPLICATION_DEFAULT_FLAGS, nullptr)));
    g_object_set_data(G_OBJECT(application.get()), instance_key, this);
    GError* error = nullptr;
    if (!g_application_register(application.get(), nullptr, &error)) {
        // The bus would not have us: run on our own, as without one.
        g_error_free(error);
        g_object_set_data(G_OBJECT(application.get()), instance_key, nullptr);
        return LaunchClaim::ThisProcess;
    }
    if (g_application_get_is_remote(application.get())) {
        g_application_activate(application.get());
        // The activation is a message not yet sent; the process ends right after.
        if (GDBusConnection* bus = g_application_get_dbus_connection(application.get()))
            g_dbus_connection_flush_sync(bus, nullptr, nullptr);
        g_object_set_data(G_OBJECT(application.get()), instance_key, nullptr);
        return LaunchClaim::HandedOver;
    }
    m_on_launch = std::move(on_launch);
    g_signal_connect(application.get(), "activate", G_CALLBACK(&GtkSingleInstance::on_activate), this);
    m_application = std::move(application);
    return LaunchClaim::ThisProcess;
}

void GtkSingleInstance::on_activate(GApplication*, gpointer self)
{
    auto& instance = *static_cast<GtkSingleInstance*>(self);
    std::string token = std::move(instance.m_received_token);
    instance.m_received_token.clear();
    if (instance.m_on_launch)
        instance.m_on_launch(token);
}

}
