#pragma once

#include "assets/app_context.h"
#include "bridge/bridge.h"
#include "fake_bridge_host.h"
#include "platform/headless/headless_platform.h"
#include "startup/application.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The bridge with the built-in plugins over headless windows (BridgeHarness), or the
// whole product application on the headless backend (ShellHarness), and invoke requests
// as a page's fetch makes them: what the bridge's and the plugins' unit tests drive.
namespace orvelant::bridge_testing {

extern std::string const key;

std::string percent_encode(std::string_view text);

// A POST to the invoke scheme for `cmd` from a page of `origin`.
SchemeRequest invoke(std::string const& cmd, std::string origin, std::string body = "{}", HeaderList extra = {});

// The bridge alone, with the product's context and grants, serving window "main" and its
// web view, with no shell around them (testing_support::FakeBridgeHost).
struct BridgeHarness {
    headless::HeadlessPlatform platform;
    testing_support::FakeBridgeHost host { platform };
    AppContext context;
    std::unique_ptr<Bridge> bridge;

    BridgeHarness();
    // Checks the run's teardown (headless_checks.h) once the bridge has gone.
    ~BridgeHarness();
    BridgeHarness(BridgeHarness const&) = delete;
    BridgeHarness& operator=(BridgeHarness const&) = delete;

    // Each step is a user action of its own: what the previous one posted has run by then.
    void run(std::function<void(headless::HeadlessWebView&)> step, std::function<void(headless::HeadlessWebView&)> next = {});
    // The run is over: the windows close, the bridge goes.
    void end();

    std::shared_ptr<headless::SchemeExchange> send(headless::HeadlessWebView& web_view, SchemeRequest request)
    {
        return sent.emplace_back(web_view.send_scheme_request("ipc", std::move(request)));
    }
    // Every exchange send() made.
    std::vector<std::shared_ptr<headless::SchemeExchange>> sent;
};

// The product application on the headless backend, for what the bridge does with the
// shell: windows the window manager makes, the menus, pages' lifetimes.
struct ShellHarness {
    headless::HeadlessPlatform platform;
    std::unique_ptr<Application> application;

    ShellHarness();
    // Checks the run's teardown (headless_checks.h) once the application has gone.
    ~ShellHarness();
    ShellHarness(ShellHarness const&) = delete;
    ShellHarness& operator=(ShellHarness const&) = delete;

    // Each step is a user action of its own: what the previous one posted has run by then.
    void run(std::function<void(headless::HeadlessWebView&)> step, std::function<void(headless::HeadlessWebView&)> next = {});

    std::shared_ptr<headless::SchemeExchange> send(headless::HeadlessWebView& web_view, SchemeRequest request)
    {
        return sent.emplace_back(web_view.send_scheme_request("ipc", std::move(request)));
    }
    // Every exchange send() made.
    std::vector<std::shared_ptr<headless::SchemeExchange>> sent;
};

// The error an exchange was answered with (a JSON string), checking it is an error.
std::string error_text(headless::SchemeExchange const&);
// The JSON an exchange was answered with, checking it is a success.
nlohmann::json result_json(headless::SchemeExchange const&);

}
