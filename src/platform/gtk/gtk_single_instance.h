#pragma once

#include "platform/gtk/gobject_ptr.h"
#include "platform/platform.h"

#include <gio/gio.h>

#include <functional>
#include <string>

namespace orvelant::gtk {

// The application's well-known name on the session bus, through GApplication's uniqueness:
// the first process owns it and hears later launches as activations; a later process hands
// its launch over and ends. A launch carries the token the launcher gave it (X11's
// startup-notification id or Wayland's activation token) to the running process, which
// needs it to take the focus from whatever the user was in.
class GtkSingleInstance {
public:
    // `launch_token`: this process's own, read before the toolkit consumed it; may be empty.
    explicit GtkSingleInstance(std::string launch_token);
    GtkSingleInstance(GtkSingleInstance const&) = delete;
    GtkSingleInstance& operator=(GtkSingleInstance const&) = delete;
    ~GtkSingleInstance();

    // `on_launch` runs on the loop thread for each later launch, with its token (empty
    // when it had none). Without a session bus this process runs, as before.
    LaunchClaim claim(std::string const& application_id, std::function<void(std::string const& token)> on_launch);

    // The token the launcher gave this process: DESKTOP_STARTUP_ID (X11) or
    // XDG_ACTIVATION_TOKEN (Wayland). Before the toolkit starts, which clears them.
    static std::string launch_token_from_environment();

    // Called from the GApplication subclass (gtk_single_instance.cpp).
    std::string const& own_token() const { return m_launch_token; }
    void received_token(std::string token) { m_received_token = std::move(token); }

private:
    static void on_activate(GApplication*, gpointer self);

    std::string m_launch_token;
    std::string m_received_token;
    std::function<void(std::string const&)> m_on_launch;
    GObjectPtr<GApplication> m_application;
};

}
