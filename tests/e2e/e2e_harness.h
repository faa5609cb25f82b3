#pragma once

#include "platform/gtk/gobject_ptr.h"
#include "platform/platform.h"
#include "platform/units.h"
#include "process_tools.h"
#include "shell/menu_model.h"

#include <libsoup/soup.h>
#include <nlohmann/json.hpp>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the real-engine tests share: the one GTK platform of the process, a way to drive
// its loop until something has happened, and fakes that play the core.
namespace orvelant::e2e {

using namespace std::chrono_literals;

Platform& platform();

using test_support::run_until;

std::filesystem::path fixture_path(std::string const& name);
using test_support::child_processes;
using test_support::read_file;
using test_support::run_command;

class RecordingWindowSink final : public WindowEventSink {
public:
    void on_resized(LogicalSize size, double scale) override { sizes.push_back(to_physical(size, scale)); }
    void on_moved(LogicalPosition position, double scale) override { positions.push_back(to_physical(position, scale)); }
    void on_focus_changed(bool focused) override { focus_changes.push_back(focused); }
    void on_scale_factor_changed(double scale, LogicalSize) override { scale_factors.push_back(scale); }
    void on_theme_changed(Theme theme) override { themes.push_back(theme); }
    void on_close_requested() override { ++close_requests; }
    void on_destroyed() override { ++destroyed; }

    std::vector<PhysicalSize> sizes;
    std::vector<PhysicalPosition> positions;
    std::vector<bool> focus_changes;
    std::vector<double> scale_factors;
    std::vector<Theme> themes;
    int close_requests { 0 };
    int destroyed { 0 };
};

// Menu activations. The platform keeps the sink of the last installed menu for the rest
// of the process, so every test installs with this one.
class RecordingMenuSink final : public MenuActivationSink, public PredefinedItemHandler {
public:
    // Clicks take the core's rule; the predefined items it hands over are recorded.
    void on_menu_node(MenuNode& node, std::optional<WindowId> window) override { activate_menu_node(node, *this, window); }
    void on_menu_item(PredefinedItemKind kind, std::optional<WindowId> window) override
    {
        activations.emplace_back(kind, window);
    }
    void on_about_item(std::optional<AboutMetadata> const&, std::optional<WindowId> window) override
    {
        on_menu_item(PredefinedItemKind::About, window);
    }
    std::vector<std::pair<PredefinedItemKind, std::optional<WindowId>>> activations;
};

RecordingMenuSink& menu_sink();

struct ScriptMessage {
    nlohmann::json body;
    std::string page_url;
    // The body as the page posted it (JSON text for anything but a string).
    std::string text;
};

// Plays the core for a web view: serves pages from the fixtures under the custom scheme,
// records every request and answers the way the shell does unless a test says otherwise.
class FakeWebViewClient : public WebViewClient {
public:
    void on_scheme_request(std::string const& scheme, SchemeRequest, SchemeResponder) override;
    void on_script_message(std::string_view body, std::string const& page_url) override;
    NavigationDecision on_navigation_action(std::string const& url, bool download_requested) override;
    NavigationDecision on_navigation_response(std::string const& url, bool can_show_mime_type) override;
    std::optional<std::filesystem::path> on_download_destination(
        std::string const& source_url, std::string const& suggested_name) override;
    void on_download_failed(std::filesystem::path const& destination, std::string const& cause) override
    {
        download_failures.emplace_back(destination, cause);
    }
    bool on_new_window_request(std::string const& url) override;
    void on_page_load(PageLoadEvent, std::string const& url) override;
    void on_web_process_terminated() override { ++web_process_terminations; }
    FileChooserRequest on_file_chooser(FileChooserRequest const& asked) override { return asked; }
    PermissionDecision on_media_capture_request(std::string const& origin, MediaCapture kind) override
    {
        media_requests.emplace_back(origin, kind);
        return media_decision;
    }
    ScriptDialogAnswer on_script_dialog(ScriptDialogKind kind) override;
    bool on_file_drop(FileDropEvent const& event) override
    {
        file_drops.push_back(event);
        return true;
    }
    void on_navigation_button(NavigationButtonEvent const& event) override { navigation_buttons.push_back(event); }

    // The first message of `type` from index `from` on, once it has arrived.
    std::optional<ScriptMessage> wait_for_message(std::string const& type, std::size_t from = 0);

    // Custom-scheme answers by path; anything else is a fixture file.
    std::map<std::string, std::function<SchemeResponse(SchemeRequest const&)>> scheme_routes;
    SchemeResponse answer(SchemeRequest const&);
    // When set, requests are not answered: their responders wait here for the test.
    bool hold_scheme_requests { false };
    std::vector<SchemeResponder> held_responders;
    std::vector<std::pair<std::string, SchemeRequest>> scheme_requests;
    std::vector<ScriptMessage> messages;
    std::vector<std::string> navigation_actions;
    std::vector<std::pair<std::string, bool>> navigation_responses;
    std::optional<std::filesystem::path> download_destination;
    std::vector<std::pair<std::string, std::string>> download_requests;
    std::vector<std::pair<std::filesystem::path, std::string>> download_failures;
    std::vector<std::string> new_window_requests;
    std::vector<std::pair<PageLoadEvent, std::string>> page_loads;
    std::vector<ScriptDialogKind> script_dialogs;
    std::vector<FileDropEvent> file_drops;
    std::vector<NavigationButtonEvent> navigation_buttons;
    PermissionDecision media_decision { PermissionDecision::Grant };
    std::vector<std::pair<std::string, MediaCapture>> media_requests;
    int web_process_terminations { 0 };
};

// A local HTTP or HTTPS server on 127.0.0.1 running on the GTK loop; HTTPS uses the
// self-signed loopback certificate of the fixtures.
class LoopbackServer {
public:
    enum class Scheme { Http, Https };
    explicit LoopbackServer(Scheme);

    std::string url(std::string const& path) const;
    void serve(std::string const& path, std::string content_type, std::string body);

private:
    struct Resource {
        std::string content_type;
        std::string body;
    };
    static void handle(SoupServer*, SoupServerMessage*, char const* path, GHashTable*, gpointer self);

    gtk::GObjectPtr<SoupServer> m_server;
    std::string m_base;
    std::map<std::string, Resource> m_resources;
};

// One window with one web view, reused by the web-view tests: custom schemes "shell" and
// "ipc", the "ipc" message handler, an initialization script that records its run and
// reports every new document, and TLS relaxed for 127.0.0.1.
struct SharedWebView {
    RecordingWindowSink window_sink;
    FakeWebViewClient client;
    LoopbackServer https { LoopbackServer::Scheme::Https };
    std::unique_ptr<NativeWindow> window;
    std::unique_ptr<NativeWebView> view;

    // Loads `url` and waits for its document's report; false on timeout.
    bool load(std::string const& url);
};

SharedWebView& shared_web_view();

}
