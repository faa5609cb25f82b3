#pragma once

#include "bridge/bridge_host.h"
#include "config/app_context.h"
#include "platform/platform.h"
#include "shell/menu.h"
#include "shell/registry_window_access.h"
#include "shell/window_manager.h"
#include "startup/run_event.h"
#include "startup/shell_builder.h"

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvelant {

// What the process was started with; collected at start-up, acted on by nothing.
struct ShellEnvironment {
    std::vector<std::string> arguments;
};

enum class RunFailure {
    // Something before the loop failed; the run entry's caller reports it.
    Startup,
    // A fatal error inside the loop (setup, a handler); the message is reported as is.
    Fatal,
};

struct RunError {
    RunFailure kind;
    std::string message;
};

// The running application: owns the context, the run loop's window store and the
// application menu, and decides when the process ends. Main thread only unless said.
class Bridge;

class Application final : public MenuActivationSink, public ApplicationEventSink, public ShellWindowDelegate, public BridgeHost {
public:
    Application(ShellBuilder, AppContext, Platform&, RunCallback = {});
    ~Application() override;

    // Build phase, then the loop. Returns the exit code of a normal end.
    std::expected<int, RunError> run();

    AppContext const& context() const { return m_context; }
    Platform& platform() { return m_platform; }
    WindowManager& windows() { return *m_windows; }
    Bridge& bridge() { return *m_bridge; }
    ShellBuilder const& builder() const { return m_builder; }
    Menu const& menu() const { return m_menu; }
    ShellEnvironment const& environment() const { return m_environment; }
    void set_environment(ShellEnvironment environment) { m_environment = std::move(environment); }

    // Any thread. Requests are queued and handled on a later turn of the loop, never
    // inline.
    void post(std::function<void()> task) override;
    void request_exit(std::optional<int> code = std::nullopt);
    void request_close(WindowId);
    void request_destroy(WindowId);

    // Ends the application now with status 0: no exit request, nothing can veto.
    void quit();

    // A fatal error inside a handler: the loop stops at once and the error is reported
    // after it has returned, with status 101.
    void fail(std::string message);

    // A table of objects pages created through the bridge; released at exit.
    void on_exit_release(std::function<void()> release);

    // MenuActivationSink
    void on_menu_item(PredefinedItemKind, std::optional<WindowId>) override;
    // ApplicationEventSink
    void on_launched() override;
    void on_reopen(bool has_visible_windows) override;
    // ShellWindowDelegate
    bool on_close_requested(ShellWindow&) override;
    void on_window_destroyed(WindowId) override;
    std::optional<std::filesystem::path> downloads_dir() override;
    void on_scheme_request(ShellWindow&, std::string const& scheme, SchemeRequest, SchemeResponder) override;
    void on_script_message(ShellWindow&, std::string const& body, std::string const& page_url) override;
    // BridgeHost (post is the one above)
    bool on_main_thread() const override;
    std::optional<WebViewLabels> labels(WebViewId) const override;
    bool evaluate_script(WebViewId, std::string script) override;
    ResourceTable* resources(ResourceOwner, WebViewId) override;
    WindowAccess* window_access() override { return m_window_access.get(); }

private:
    void on_ready();
    void handle_exit_request(std::optional<int> code);
    void finish(int code);
    void dispatch(RunEvent&);

    ShellBuilder m_builder;
    AppContext m_context;
    Platform& m_platform;
    RunCallback m_callback;
    Menu m_menu;
    ShellEnvironment m_environment;
    std::unique_ptr<WindowManager> m_windows;
    std::unique_ptr<RegistryWindowAccess> m_window_access;
    std::unique_ptr<Bridge> m_bridge;
    ResourceTable m_resources;
    std::vector<std::function<void()>> m_exit_releases;
    std::optional<int> m_exit_code;
    std::optional<std::string> m_fatal;
    bool m_exit_delivered { false };
};

}
