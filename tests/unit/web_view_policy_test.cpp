#include "bridge/page_scripts.h"
#include "platform/headless/headless_platform.h"
#include "shell/media_capture_policy.h"
#include "config/build_context.h"
#include "startup/application.h"

#include <algorithm>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

namespace orvelant {

namespace {

// The product's main window on the headless backend; `check` runs once it exists.
void with_main_web_view(std::function<void(headless::HeadlessPlatform&, headless::HeadlessWebView&, WebViewClient&)> check,
    std::function<void(headless::HeadlessPlatform&)> prepare = {})
{
    headless::HeadlessPlatform platform;
    if (prepare)
        prepare(platform);
    auto context = build_context(product_context_source(), AssetTable {});
    ASSERT_TRUE(context);
    Application application(ShellBuilder::with_invoke_key(std::string(20, 'k')), std::move(*context), platform);
    platform.loop().add_user_action([&] {
        auto* web_view = platform.web_view_by_label("main");
        ASSERT_NE(web_view, nullptr);
        check(platform, *web_view, web_view->client());
        application.quit();
    });
    ASSERT_TRUE(application.run());
}

}

TEST(WebViewPolicy, NavigationStaysInPlaceAndPopupsOpenNothing)
{
    with_main_web_view([](auto&, auto&, WebViewClient& client) {
        EXPECT_EQ(client.on_navigation_action("https://elsewhere.example/page", false), NavigationDecision::Allow);
        EXPECT_EQ(client.on_navigation_action("shell://localhost/x", false), NavigationDecision::Allow);
        EXPECT_EQ(client.on_navigation_action("https://app.orvelant.com/invoice.pdf", true), NavigationDecision::Download);
        EXPECT_EQ(client.on_navigation_response("https://app.orvelant.com/report.pdf", true), NavigationDecision::Allow);
        EXPECT_EQ(client.on_navigation_response("https://app.orvelant.com/export.bin", false), NavigationDecision::Download);
        EXPECT_FALSE(client.on_new_window_request("https://app.orvelant.com/popup"));
    });
}

TEST(WebViewPolicy, DialogsAreDismissedAndFileChoosersGetWhatTheyAsk)
{
    with_main_web_view([](auto&, auto&, WebViewClient& client) {
        for (auto kind : { ScriptDialogKind::Alert, ScriptDialogKind::Confirm, ScriptDialogKind::Prompt, ScriptDialogKind::BeforeUnloadConfirm })
            EXPECT_EQ(client.on_script_dialog(kind), ScriptDialogAnswer::Dismiss);
        auto answer = client.on_file_chooser({ .multiple = true, .directories = true });
        EXPECT_TRUE(answer.multiple);
        EXPECT_TRUE(answer.directories);
        answer = client.on_file_chooser({ .multiple = false, .directories = false });
        EXPECT_FALSE(answer.multiple || answer.directories);
        // File drops are the shell's: the page's own drag handling never runs.
        EXPECT_TRUE(client.on_file_drop({ FileDropPhase::Enter, { "/tmp/a.txt" }, 10, 20 }));
    });
}

TEST(WebViewPolicy, CrashedPageReloadsAndQueuedScriptsWaitForTheFirstCommit)
{
    with_main_web_view([](auto& platform, auto& web_view, WebViewClient& client) {
        client.on_web_process_terminated();
        EXPECT_EQ(web_view.reloads(), 1);

        auto* window = platform.window_by_label("main");
        ASSERT_NE(window, nullptr);
        auto* app = dynamic_cast<ShellWindow*>(&window->sink());
        ASSERT_NE(app, nullptr);
        app->evaluate_script("first()");
        app->evaluate_script("second()");
        EXPECT_TRUE(web_view.evaluated().empty());
        client.on_page_load(PageLoadEvent::Started, "https://app.orvelant.com/");
        EXPECT_EQ(web_view.evaluated(), (std::vector<std::string> { "first()", "second()" }));
        app->evaluate_script("third()");
        EXPECT_EQ(web_view.evaluated().back(), "third()");
    });
}

TEST(WebViewPolicy, NavigationButtonsArePlayedToThePage)
{
    with_main_web_view([](auto&, auto& web_view, WebViewClient& client) {
        client.on_page_load(PageLoadEvent::Started, "https://app.orvelant.com/");
        NavigationButtonEvent release { .press = false, .button = 4, .x = 10, .y = 20 };
        client.on_navigation_button(release);
        ASSERT_FALSE(web_view.evaluated().empty());
        EXPECT_EQ(web_view.evaluated().back(), navigation_button_script(release));
    });
}

TEST(WebViewPolicy, DownloadsAreNumberedInTheDownloadsFolderAndNeverEscapeIt)
{
    auto folder = std::filesystem::temp_directory_path() / ("orvelant-downloads-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    with_main_web_view(
        [&](auto&, auto&, WebViewClient& client) {
            auto first = client.on_download_destination("https://app.orvelant.com/i", "invoice.pdf");
            ASSERT_TRUE(first);
            EXPECT_EQ(*first, folder / "invoice.pdf");
            std::ofstream(*first) << "pdf";
            auto second = client.on_download_destination("https://app.orvelant.com/i", "invoice.pdf");
            ASSERT_TRUE(second);
            EXPECT_EQ(*second, folder / "invoice (1).pdf");
            auto escaping = client.on_download_destination("https://elsewhere.example/x", "../../.bashrc");
            ASSERT_TRUE(escaping);
            EXPECT_EQ(escaping->parent_path(), folder);
        },
        [&](headless::HeadlessPlatform& platform) { platform.set_downloads_dir(folder); });
    std::filesystem::remove_all(folder);
}

TEST(WebViewPolicy, AppSchemeAnswersWithTheWindowOrigin)
{
    with_main_web_view([](auto&, headless::HeadlessWebView& web_view, WebViewClient&) {
        auto exchange = web_view.send_scheme_request("shell", { "GET", "shell://localhost/", {}, {} });
        ASSERT_TRUE(exchange->response);
        auto const& response = *exchange->response;
        EXPECT_EQ(response.status, 500);
        EXPECT_EQ(response.body, "asset not found: index.html");
        auto origin = std::ranges::find_if(response.headers, [](auto const& header) { return header.first == "Access-Control-Allow-Origin"; });
        ASSERT_NE(origin, response.headers.end());
        EXPECT_EQ(origin->second, "https://app.orvelant.com");
    });
}

TEST(MediaCapturePolicy, ProductOriginAndLocalPagesOnly)
{
    struct Case {
        char const* origin;
        bool allowed;
    } const cases[] = {
        { "https://app.orvelant.com", true },
        { "https://app.orvelant.com/some/page?x=1", true },
        { "https://APP.orvelant.com:443/", true },
        { "shell://localhost", true },
        { "https://app.orvelant.com:8443", false },
        { "http://app.orvelant.com", false },
        { "https://evil.example", false },
        { "https://orvelant.com", false },
        { "data:text/html,hi", false },
        { "null", false },
        { "", false },
    };
    for (auto const& c : cases)
        EXPECT_EQ(media_capture_allowed(c.origin, "https://app.orvelant.com/"), c.allowed) << c.origin;
}

}
