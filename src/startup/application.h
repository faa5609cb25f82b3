#pragma once

#include "assets/app_context.h"
#include "platform/platform.h"
#include "shell/loop_poster.h"
#include "shell/retired_windows.h"
#include "shell/window_manager.h"
#include "startup/bridge_wiring.h"
#include "startup/run_event.h"
#include "startup/shell_builder.h"

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvelant {

// The run loop was started off the process's main thread: a programming error.
inline constexpr std::string_view loop_off_main_thread_message = "on Linux the event loop must be created on the main thread";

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

// The running application: wires the windows, the menus and the bridge together at
// start-up, owns the run loop's window store, and decides when the process ends. Main
// thread only unless said.
class MenuController;

class Application final : public ApplicationEventSink, public ShellWindowDelegate {
public:
    Application(ShellBuilder, AppContext, Platform&, RunCallback = {});
    ~Application() override;

    // Build phase, then the loop. Returns the exit code of a normal end.
    std::expected<int, RunError> run();

    AppContext const& context() const { return m_context; }
    Platform& platform() { return m_platform; }
    WindowManager& windows() { return *m_windows; }
    Bridge& bridge() { return m_bridge->bridge(); }
    ShellEnvironment const& environment() const { return m_environment; }
    void set_environment(ShellEnvironment environment) { m_environment = std::move(environment); }

    // Any thread. Requests are queued and handled on a later turn of the loop, never
    // inline.
    void post(std::function<void()> task) override { m_poster->post(std::move(task)); }
    void request_exit(std::optional<int> code = std::nullopt);
    void request_close(WindowId);

    // Ends the application now with status 0: no exit request, nothing can veto.
    void quit() { finish(0); }

    // A fatal error inside a handler: the loop stops at once and the error is reported
    // after it has returned, with status 101.
    void fail(std::string message) override;

    // ApplicationEventSink
    void on_launched() override;
    void on_reopen(bool has_visible_windows) override;
    void on_termination_requested() override;
    // ShellWindowDelegate
    bool on_close_requested(ShellWindow&) override;
    void on_window_destroyed(WindowId) override;
    std::optional<std::filesystem::path> downloads_dir() override { return m_platform.downloads_dir(); }
    bool on_main_thread() const override { return m_poster->on_main_thread(); }

private:
    void on_ready();
    void handle_exit_request(std::optional<int> code);
    void finish(int code);
    void dispatch(RunEvent&);

    ShellBuilder m_builder;
    AppContext m_context;
    Platform& m_platform;
    RunCallback m_callback;
    // The one way onto the main thread, shared with what may still post after the run.
    std::shared_ptr<RunLoopPoster> m_poster;
    ShellEnvironment m_environment;
    std::unique_ptr<WindowManager> m_windows;
    std::unique_ptr<MenuController> m_menus;
    std::unique_ptr<RetiredWindows> m_retired_windows;
    std::unique_ptr<BridgeWiring> m_bridge;
    std::optional<int> m_exit_code;
    std::optional<std::string> m_fatal;
    bool m_exit_delivered { false };
};

}
