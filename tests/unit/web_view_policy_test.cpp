#include "bridge/page_scripts.h"
#include "main_web_view.h"
#include "platform/headless/headless_platform.h"
#include "shell/media_capture_policy.h"
#include "startup/build_context.h"
#include "shell/options_from_definition.h"
#include "startup/application.h"

#include <algorithm>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace orvelant {

namespace {

using testing_support::with_main_web_view;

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

TEST(WebViewPolicy, DialogsAreDismissedButLeavingAPageIsConfirmedAndFileChoosersGetWhatTheyAsk)
{
    with_main_web_view([](auto&, auto&, WebViewClient& client) {
        struct Case {
            ScriptDialogKind kind;
            ScriptDialogAnswer answer;
        };
        Case const cases[] {
            { ScriptDialogKind::Alert, ScriptDialogAnswer::Dismiss },
            { ScriptDialogKind::Confirm, ScriptDialogAnswer::Dismiss },
            { ScriptDialogKind::Prompt, ScriptDialogAnswer::Dismiss },
            // Navigation is allowed in place: a guarded page must not keep the user.
            { ScriptDialogKind::BeforeUnloadConfirm, ScriptDialogAnswer::Confirm },
        };
        for (auto [kind, answer] : cases)
            EXPECT_EQ(client.on_script_dialog(kind), answer) << static_cast<int>(kind);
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

// A folder of its own per test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvelant-policy-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// Runs `body` with `folder` as the current directory, which is restored afterwards.
void in_directory(std::filesystem::path const& folder, std::function<void()> const& body)
{
    auto const previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    body();
    std::filesystem::current_path(previous);
}

TEST(WebViewPolicy, AMissingDownloadsFolderIsMadeAndAnUnusableOneGivesWayToTheCurrentDirectory)
{
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.path.empty());
    std::filesystem::create_directory(scratch.path / "cwd");
    std::ofstream(scratch.path / "Downloads-file") << "not a folder";
    struct Case {
        std::filesystem::path downloads;
        std::filesystem::path lands_in;
    };
    Case const cases[] {
        { scratch.path / "home" / "Downloads", scratch.path / "home" / "Downloads" },
        { scratch.path / "Downloads-file", scratch.path / "cwd" },
        { scratch.path / "Downloads-file" / "inside", scratch.path / "cwd" },
    };
    for (auto const& [downloads, lands_in] : cases) {
        in_directory(scratch.path / "cwd", [&] {
            testing::internal::CaptureStderr();
            with_main_web_view(
                [&](auto&, auto&, WebViewClient& client) {
                    EXPECT_EQ(client.on_download_destination("https://app.orvelant.com/i", "invoice.pdf"), lands_in / "invoice.pdf")
                        << downloads;
                },
                [&](headless::HeadlessPlatform& platform) {
                    platform.set_downloads_dir(downloads);
                    platform.set_user_data_dir(scratch.path / "data");
                });
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << downloads;
        });
    }
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path / "home" / "Downloads"));
}

TEST(WebViewPolicy, ADownloadThatCannotBeWrittenAnywhereSaysSoOnStandardError)
{
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.path.empty());
    std::ofstream(scratch.path / "Downloads") << "not a folder";
    // A current directory that has been removed cannot be determined, so nothing is left.
    std::filesystem::create_directory(scratch.path / "gone");
    std::string output;
    in_directory(scratch.path / "gone", [&] {
        std::filesystem::remove(scratch.path / "gone");
        testing::internal::CaptureStderr();
        with_main_web_view(
            [&](auto&, auto&, WebViewClient& client) {
                EXPECT_FALSE(client.on_download_destination("https://app.orvelant.com/i", "../report.pdf"));
                client.on_download_failed("/srv/Downloads/notes.txt", "No space left on device");
            },
            [&](headless::HeadlessPlatform& platform) {
                platform.set_downloads_dir(scratch.path / "Downloads");
                platform.set_user_data_dir(scratch.path / "data");
            });
        output = testing::internal::GetCapturedStderr();
    });
    EXPECT_EQ(output,
        "Download of \"report.pdf\" failed: no folder can take it (" + (scratch.path / "Downloads").string() + ": "
            + std::make_error_code(std::errc::not_a_directory).message() + ")\n"
            + "Download of \"/srv/Downloads/notes.txt\" failed: No space left on device\n");
}

TEST(WebViewPolicy, TheDataFolderIsKeptPrivateAndReportedOnceWhenUnusable)
{
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.path.empty());
    std::ofstream(scratch.path / "share") << "not a folder";
    struct Case {
        std::filesystem::path data_home;
        std::string expected;
    };
    std::string const warning = "Website data cannot be kept in " + (scratch.path / "share" / "com.orvelant.app").string() + " ("
        + std::make_error_code(std::errc::not_a_directory).message() + "): sign-ins will not survive a restart\n";
    auto const loose = scratch.path / "loose" / "com.orvelant.app";
    std::filesystem::create_directories(loose);
    ::chmod(loose.c_str(), 0755);
    std::string const tightened = "Website data in " + loose.string()
        + " could be read by other accounts (mode 0755); it is now private to this account (mode 0700)\n";
    Case const cases[] {
        { scratch.path / "share", warning },
        { scratch.path / "fresh", "" },
        // Tightened once: the second web view finds it private already.
        { scratch.path / "loose", tightened },
    };
    for (auto const& [data_home, expected] : cases) {
        testing::internal::CaptureStderr();
        headless::HeadlessPlatform platform;
        platform.set_user_data_dir(data_home);
        auto context = build_context(product_context_source(), AssetTable {});
        ASSERT_TRUE(context);
        Application application(ShellBuilder::with_invoke_key(std::string(20, 'k')), std::move(*context), platform);
        platform.loop().add_user_action([&] {
            // A second web view on the same data folder is not warned about again.
            auto definition = application.context().windows.front();
            definition.label = "second";
            auto web_view_options = web_view_options_from(definition, { application.windows().app_data_dir() });
            ASSERT_TRUE(web_view_options);
            EXPECT_TRUE(application.windows().create_window_with_web_view(window_options_from(definition, {}), *web_view_options));
            application.quit();
        });
        ASSERT_TRUE(application.run());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected) << data_home;
        // The shell makes a usable data folder itself, before the engine would make it
        // with the umask's mode: the session cookies in it are for this account alone.
        if (data_home != scratch.path / "share") {
            struct stat status {};
            ASSERT_EQ(::stat((data_home / "com.orvelant.app").c_str(), &status), 0) << data_home;
            EXPECT_EQ(status.st_mode & 07777, 0700u) << data_home;
        }
    }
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
