#pragma once

#include "platform/colour.h"
#include "platform/geometry.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvelant {

enum class InactiveSchedulingPolicy {
    None,
    Suspend,
    Throttle,
};

// Where a web view keeps cookies, storage, caches and service workers.
struct WebsiteDataStore {
    // Nothing survives the process when false.
    bool persistent { true };
    // Folders of a persistent store: website data (cookies, local storage, IndexedDB,
    // service workers) and the caches the engine can rebuild (HTTP disk cache, HSTS...).
    std::filesystem::path directory;
    std::filesystem::path cache_directory;
    std::optional<std::array<std::uint8_t, 16>> identifier;
};

// What a WebDriver client is told about the application it drives; its browserName and
// browserVersion capabilities are matched against it.
struct AutomationIdentity {
    std::string name;
    std::uint64_t major { 0 };
    std::uint64_t minor { 0 };
    std::uint64_t micro { 0 };

    bool operator==(AutomationIdentity const&) const = default;
};

// Everything a backend needs to create one web view. Derived from a window definition.
struct WebViewOptions {
    std::string label;
    // Resolved start URL; "about:blank" requests no page.
    std::string url;
    std::optional<std::string> user_agent;
    bool incognito { false };
    WebsiteDataStore data_store;
    // Web views with the same data directory share one web context.
    std::optional<std::filesystem::path> data_directory;
    std::optional<Colour> background_colour;
    std::optional<InactiveSchedulingPolicy> background_throttling;
    bool javascript_disabled { false };
    bool allow_link_preview { true };
    bool accept_first_mouse { false };
    bool drag_drop_enabled { true };
    bool zoom_hotkeys_enabled { false };
    // Pages are told "https" rather than "http" as the scheme of local file URLs.
    bool use_https_scheme { false };
    std::optional<LogicalPosition> traffic_light_inset;

    // Custom URL schemes whose requests go to WebViewClient::on_scheme_request. Registered
    // as secure and CORS-enabled so HTTPS pages may fetch them.
    std::vector<std::string> custom_schemes;
    // Name under which page script may post messages (window.webkit.messageHandlers.<name>).
    std::optional<std::string> script_message_handler;
    // Injected at document start into the main frame of every document, in order.
    std::vector<std::string> initialization_scripts;

    // Web-engine automation (WebDriver) allowed when set: a session a driver starts may
    // drive this web view.
    std::optional<AutomationIdentity> automation;
    // Tests only: a loopback host whose TLS certificate errors are ignored.
    std::optional<std::string> tls_errors_ignored_host;
};

}
