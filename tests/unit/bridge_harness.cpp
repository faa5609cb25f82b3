#include "bridge_harness.h"

#include "headless_checks.h"
#include "bridge/core_plugins.h"
#include "shell/options_from_definition.h"
#include "startup/build_context.h"

#include <gtest/gtest.h>

namespace orvelant::bridge_testing {

std::string const key(20, 'k');

std::string percent_encode(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

SchemeRequest invoke(std::string const& cmd, std::string origin, std::string body, HeaderList extra)
{
    HeaderList headers { { "Content-Type", "application/json" }, { "Shell-Callback", "11" }, { "Shell-Error", "12" },
        { "Shell-Invoke-Key", key }, { "Origin", std::move(origin) } };
    headers.insert(headers.end(), extra.begin(), extra.end());
    return { "POST", "ipc://localhost/" + percent_encode(cmd), std::move(headers), std::move(body) };
}

namespace {

// Each step a user action of its own, on the web view "main".
void add_steps(headless::HeadlessPlatform& platform, std::initializer_list<std::function<void(headless::HeadlessWebView&)>> steps)
{
    for (auto const& each : steps) {
        if (!each)
            continue;
        platform.loop().add_user_action([&platform, each] {
            auto* web_view = platform.web_view_by_label("main");
            ASSERT_NE(web_view, nullptr);
            each(*web_view);
        });
    }
}

}

BridgeHarness::BridgeHarness()
    : context(*build_context(product_context_source(), AssetTable {}))
    , bridge(std::make_unique<Bridge>(host, host.poster(), *context.authority, context.security, key, platform.os_name()))
{
    for (auto& plugin : core_plugins({ *bridge, context }))
        bridge->plugins().add(std::move(plugin));
    host.serve(*bridge);
    auto main = web_view_options_from(context.windows.front(), {});
    EXPECT_TRUE(main && host.open("main", main->url));
    // Commands running on workers post back to the loop: the loop waits for them before
    // it takes the next step, as a real loop would sleep until they post.
    platform.loop().on_idle([this] { return bridge && bridge->runtime().wait_idle(); });
}

BridgeHarness::~BridgeHarness()
{
    end();
    testing_support::expect_clean_teardown(platform, sent);
}

void BridgeHarness::end()
{
    host.end();
    bridge.reset();
}

void BridgeHarness::run(std::function<void(headless::HeadlessWebView&)> step, std::function<void(headless::HeadlessWebView&)> next)
{
    add_steps(platform, { std::move(step), std::move(next) });
    platform.loop().add_user_action([this] { platform.loop().quit(); });
    platform.loop().run();
    EXPECT_FALSE(host.failure()) << *host.failure();
}

ShellHarness::ShellHarness()
{
    auto context = build_context(product_context_source(), AssetTable {});
    EXPECT_TRUE(context) << context.error();
    application = std::make_unique<Application>(ShellBuilder::with_invoke_key(key), std::move(*context), platform);
    // Commands running on workers post back to the loop: the loop waits for them before
    // it takes the next step, as a real loop would sleep until they post.
    platform.loop().on_idle([this] { return application->bridge().runtime().wait_idle(); });
}

ShellHarness::~ShellHarness()
{
    application.reset();
    testing_support::expect_clean_teardown(platform, sent);
}

void ShellHarness::run(std::function<void(headless::HeadlessWebView&)> step, std::function<void(headless::HeadlessWebView&)> next)
{
    add_steps(platform, { std::move(step), std::move(next) });
    platform.loop().add_user_action([this] { application->quit(); });
    ASSERT_TRUE(application->run());
}

std::string error_text(headless::SchemeExchange const& exchange)
{
    if (!exchange.response)
        return "(no answer)";
    auto const* result = exchange.response->header("Shell-Response");
    EXPECT_TRUE(result && *result == "error") << exchange.response->body;
    return nlohmann::json::parse(exchange.response->body).get<std::string>();
}

nlohmann::json result_json(headless::SchemeExchange const& exchange)
{
    if (!exchange.response)
        return "(no answer)";
    auto const* result = exchange.response->header("Shell-Response");
    EXPECT_TRUE(result && *result == "ok") << exchange.response->body;
    return nlohmann::json::parse(exchange.response->body, nullptr, false);
}

}
