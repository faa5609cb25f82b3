#include "main_web_view.h"
#include "platform/headless/headless_platform.h"
#include "shell/crash_loop.h"
#include "shell/desktop_links.h"
#include "shell/failure_page.h"
#include "shell/failure_page_case.h"
#include "shell/retry_backoff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvelant {

namespace {

using namespace std::chrono_literals;
using enum LoadErrorKind;

constexpr char start_url[] = "https://app.orvelant.com/";

LoadFailure failure(LoadErrorKind kind, std::string url = start_url, std::string message = "engine text")
{
    return { .url = std::move(url), .committed = false, .kind = kind, .message = std::move(message), .network_available = true };
}

std::string case_name(std::optional<FailurePageCase> which)
{
    if (!which)
        return "no page of the shell";
    switch (*which) {
    case FailurePageCase::Offline:
        return "offline";
    case FailurePageCase::Unreachable:
        return "unreachable";
    case FailurePageCase::Insecure:
        return "insecure";
    case FailurePageCase::Crashed:
        return "crashed";
    }
    return "?";
}

// The product's main window on the headless backend, before any page has committed.
void with_main_window(std::function<void(headless::HeadlessWebView&, WebViewClient&)> check)
{
    testing_support::with_main_web_view(
        [&](headless::HeadlessPlatform&, headless::HeadlessWebView& web_view, WebViewClient& client) { check(web_view, client); });
}

}

TEST(FailurePageCase, OnlyAFirstLoadOfTheStartOriginThatCommittedNothingGetsTheShellsPage)
{
    struct Case {
        LoadFailure failure;
        bool window_shows_page;
        std::optional<FailurePageCase> expected;
    };
    auto with = [](LoadFailure f, auto change) {
        change(f);
        return f;
    };
    Case const cases[] {
        { failure(Refused), false, FailurePageCase::Unreachable },
        { failure(HostNotFound), false, FailurePageCase::Unreachable },
        { failure(Reset), false, FailurePageCase::Unreachable },
        { failure(TimedOut), false, FailurePageCase::Unreachable },
        { failure(Unreachable), false, FailurePageCase::Unreachable },
        { failure(Other), false, FailurePageCase::Unreachable },
        { failure(Offline), false, FailurePageCase::Offline },
        // The monitor knows better than the error which of the two it is.
        { with(failure(HostNotFound), [](auto& f) { f.network_available = false; }), false, FailurePageCase::Offline },
        { failure(Tls), false, FailurePageCase::Insecure },
        { with(failure(Tls), [](auto& f) { f.network_available = false; }), false, FailurePageCase::Insecure },
        { failure(Cancelled), false, std::nullopt },
        { with(failure(Refused), [](auto& f) { f.committed = true; }), false, std::nullopt },
        { failure(Refused), true, std::nullopt },
        { failure(Offline), true, std::nullopt },
        { failure(Refused, "https://app.orvelant.com/sales/orders?page=2"), false, FailurePageCase::Unreachable },
        { failure(Refused, "HTTPS://APP.Orvelant.com/"), false, FailurePageCase::Unreachable },
        { failure(Refused, "https://elsewhere.example/"), false, std::nullopt },
        { failure(Refused, "https://app.orvelant.com:8443/"), false, std::nullopt },
        { failure(Refused, "http://app.orvelant.com/"), false, std::nullopt },
        { failure(Refused, "https://api.orvelant.com/"), false, std::nullopt },
        { failure(Other, "unknown:thing"), false, std::nullopt },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(case_name(failure_page_case(c.failure, start_url, c.window_shows_page)), case_name(c.expected))
            << c.failure.url << " kind " << static_cast<int>(c.failure.kind) << (c.failure.committed ? " committed" : "")
            << (c.window_shows_page ? " over a page" : "") << (c.failure.network_available ? "" : " offline");
    }
}

TEST(RetryBackoff, WaitsFiveSecondsDoublingToFiveMinutesAndStartsOverAfterReset)
{
    RetryBackoff backoff;
    std::vector<std::chrono::seconds> waits;
    for (int i = 0; i < 9; ++i)
        waits.push_back(backoff.next());
    EXPECT_EQ(waits, (std::vector<std::chrono::seconds> { 5s, 10s, 20s, 40s, 80s, 160s, 300s, 300s, 300s }));
    backoff.reset();
    EXPECT_EQ(backoff.next(), 5s);
    EXPECT_EQ(backoff.next(), 10s);
}

TEST(CrashLoop, TheThirdCrashWithinThirtySecondsIsALoop)
{
    struct Case {
        std::vector<std::chrono::milliseconds> crashes;
        std::vector<bool> loop;
    };
    Case const cases[] {
        { { 0ms, 100ms, 200ms }, { false, false, true } },
        { { 0ms, 29'000ms, 29'999ms }, { false, false, true } },
        // The first has left the window when the third comes.
        { { 0ms, 15'000ms, 30'000ms }, { false, false, false } },
        { { 0ms, 20'000ms, 40'000ms, 45'000ms }, { false, false, false, true } },
        // Once a loop, every further crash inside the window is one too.
        { { 0ms, 1'000ms, 2'000ms, 3'000ms }, { false, false, true, true } },
        { { 0ms, 40'000ms, 80'000ms, 120'000ms }, { false, false, false, false } },
    };
    for (auto const& c : cases) {
        CrashLoop loop;
        CrashLoop::Clock::time_point start {};
        std::vector<bool> seen;
        for (auto at : c.crashes)
            seen.push_back(loop.crashed(start + at));
        EXPECT_EQ(seen, c.loop) << "crashes at " << c.crashes.size() << " times, the last at " << c.crashes.back().count() << " ms";
    }
}

TEST(FailurePage, SaysWhatHappenedInOneSentenceWithTheProductsNameIconAndEscapedOutsideText)
{
    FailurePageCase const all[] { FailurePageCase::Offline, FailurePageCase::Unreachable, FailurePageCase::Insecure,
        FailurePageCase::Crashed };
    std::vector<std::string_view> sentences;
    for (auto which : all) {
        auto page = render_failure_page(which, "Orvelant", "https://app.orvelant.com/?q=<b>\"x\"&y='z'",
            "Could not connect: <script>alert(1)</script>");
        EXPECT_NE(page.find(failure_sentence(which)), std::string::npos) << case_name(which);
        EXPECT_NE(page.find("<h1>Orvelant</h1>"), std::string::npos);
        EXPECT_NE(page.find("<svg"), std::string::npos) << "the product's icon, inline";
        EXPECT_NE(page.find("Try again</button>"), std::string::npos);
        EXPECT_NE(page.find("location.reload()"), std::string::npos);
        EXPECT_EQ(page.find("<script>alert(1)"), std::string::npos);
        EXPECT_NE(page.find("Could not connect: &lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
        EXPECT_NE(page.find("https://app.orvelant.com/?q=&lt;b&gt;&quot;x&quot;&amp;y=&#39;z&#39;"), std::string::npos);
        EXPECT_EQ(page.find("{{"), std::string::npos) << "a placeholder left unfilled";
        sentences.push_back(failure_sentence(which));
    }
    std::ranges::sort(sentences);
    EXPECT_EQ(std::ranges::unique(sentences).begin(), sentences.end()) << "each case has its own sentence";
    // Text that looks like a placeholder is shown as it came.
    auto page = render_failure_page(FailurePageCase::Unreachable, "A & B", "https://x/{{detail}}", "{{url}}");
    EXPECT_NE(page.find("<h1>A &amp; B</h1>"), std::string::npos);
    EXPECT_NE(page.find("https://x/{{detail}}"), std::string::npos);
    EXPECT_NE(page.find(">{{url}}<"), std::string::npos);
}

TEST(DesktopLinks, MailAndPhoneLinksBelongToTheDesktop)
{
    struct Case {
        std::string_view url;
        bool desktop;
    };
    Case const cases[] {
        { "mailto:sales@orvelant.com", true },
        { "MAILTO:sales@orvelant.com", true },
        { "tel:+4930123456", true },
        { "https://app.orvelant.com/mailto:x", false },
        { "mailto", false },
        { "telnet://host", false },
        { "shell://localhost/", false },
        { "", false },
    };
    for (auto [url, desktop] : cases)
        EXPECT_EQ(belongs_to_desktop(url), desktop) << url;
}

TEST(LoadRecovery, AnUnreachableFirstLoadShowsTheShellsPageAndRetriesWithBackoffAndWhenTheNetworkReturns)
{
    with_main_window([](headless::HeadlessWebView& web_view, WebViewClient& client) {
        ASSERT_TRUE(web_view.fail_load(failure(Refused, start_url, "Could not connect to app.orvelant.com")));
        ASSERT_EQ(web_view.alternate_pages().size(), 1u);
        EXPECT_EQ(web_view.alternate_pages()[0].url, start_url);
        EXPECT_NE(web_view.alternate_pages()[0].html.find(failure_sentence(FailurePageCase::Unreachable)), std::string::npos);
        EXPECT_NE(web_view.alternate_pages()[0].html.find("Could not connect to app.orvelant.com"), std::string::npos);
        EXPECT_EQ(web_view.retry_timer(), std::optional(std::chrono::milliseconds(5s)));
        // The shell's own page committing is not the product's: nothing is reset by it.
        client.on_page_load(PageLoadEvent::Started, start_url);

        auto loads = web_view.loaded().size();
        ASSERT_TRUE(web_view.run_out_retry_timer());
        ASSERT_EQ(web_view.loaded().size(), loads + 1);
        EXPECT_EQ(web_view.loaded().back(), start_url);
        ASSERT_TRUE(web_view.fail_load(failure(Offline)));
        EXPECT_EQ(web_view.alternate_pages().size(), 2u);
        EXPECT_NE(web_view.alternate_pages()[1].html.find(failure_sentence(FailurePageCase::Offline)), std::string::npos);
        EXPECT_EQ(web_view.retry_timer(), std::optional(std::chrono::milliseconds(10s)));
        client.on_page_load(PageLoadEvent::Started, start_url);

        // Losing the network is no reason to retry; getting it back is, at once.
        web_view.change_network(false);
        EXPECT_EQ(web_view.loaded().size(), loads + 1);
        web_view.change_network(true);
        ASSERT_EQ(web_view.loaded().size(), loads + 2);
        EXPECT_EQ(web_view.loaded().back(), start_url);

        // The product's page commits: the retries end, and the backoff starts over.
        client.on_page_load(PageLoadEvent::Started, start_url);
        EXPECT_EQ(web_view.retry_timer(), std::nullopt);
        web_view.change_network(true);
        EXPECT_EQ(web_view.loaded().size(), loads + 2);
    });
}

TEST(LoadRecovery, ALaterFailedLoadKeepsThePageTheUserWorksIn)
{
    with_main_window([](headless::HeadlessWebView& web_view, WebViewClient& client) {
        client.on_page_load(PageLoadEvent::Started, start_url);
        LoadFailure const later[] {
            failure(Refused, "https://app.orvelant.com/reports"),
            failure(HostNotFound, "https://unreachable.example/"),
            failure(Other, "unknown-scheme:thing"),
            failure(Tls, "https://expired.example/"),
            failure(Cancelled, "https://app.orvelant.com/export"),
        };
        for (auto const& f : later)
            EXPECT_TRUE(web_view.fail_load(f)) << f.url << ": the engine would replace the page with its text";
        EXPECT_TRUE(web_view.alternate_pages().empty());
        EXPECT_EQ(web_view.retry_timer(), std::nullopt);
    });
}

TEST(LoadRecovery, AFirstLoadThatFailsElsewhereIsLeftToTheEngineWhenThereIsNoPageToKeep)
{
    with_main_window([](headless::HeadlessWebView& web_view, WebViewClient&) {
        EXPECT_FALSE(web_view.fail_load(failure(Refused, "https://login.elsewhere.example/")));
        EXPECT_TRUE(web_view.fail_load(failure(Cancelled)));
        EXPECT_TRUE(web_view.alternate_pages().empty());
    });
}

TEST(LoadRecovery, ThreeCrashesInARowShowTheCrashWordingAndStopReloading)
{
    with_main_window([](headless::HeadlessWebView& web_view, WebViewClient& client) {
        client.on_page_load(PageLoadEvent::Started, start_url);
        client.on_web_process_terminated();
        client.on_page_load(PageLoadEvent::Started, start_url);
        client.on_web_process_terminated();
        EXPECT_EQ(web_view.reloads(), 2);
        EXPECT_TRUE(web_view.alternate_pages().empty());

        client.on_web_process_terminated();
        EXPECT_EQ(web_view.reloads(), 2);
        ASSERT_EQ(web_view.alternate_pages().size(), 1u);
        EXPECT_EQ(web_view.alternate_pages()[0].url, web_view.url());
        EXPECT_NE(web_view.alternate_pages()[0].html.find(failure_sentence(FailurePageCase::Crashed)), std::string::npos);
        // Only the user tries again.
        EXPECT_EQ(web_view.retry_timer(), std::nullopt);
        auto loads = web_view.loaded().size();
        web_view.change_network(true);
        EXPECT_EQ(web_view.loaded().size(), loads);
    });
}

TEST(LoadRecovery, AReloadAfterACrashThatCannotReachTheProductShowsTheShellsPage)
{
    with_main_window([](headless::HeadlessWebView& web_view, WebViewClient& client) {
        client.on_page_load(PageLoadEvent::Started, start_url);
        client.on_web_process_terminated();
        EXPECT_TRUE(web_view.fail_load(failure(Offline, "https://app.orvelant.com/sales")));
        ASSERT_EQ(web_view.alternate_pages().size(), 1u);
        EXPECT_EQ(web_view.alternate_pages()[0].url, "https://app.orvelant.com/sales");
    });
}

TEST(LoadRecovery, MailAndPhoneLinksGoToTheDesktopOnlyWhenTheUserClickedThem)
{
    with_main_window([](headless::HeadlessWebView& web_view, WebViewClient& client) {
        struct Case {
            NavigationAction action;
            NavigationDecision decision;
            bool opened;
        };
        Case const cases[] {
            { { "mailto:sales@orvelant.com", false, true }, NavigationDecision::Cancel, true },
            { { "tel:+4930123456", false, true }, NavigationDecision::Cancel, true },
            { { "mailto:sales@orvelant.com", false, false }, NavigationDecision::Cancel, false },
            { { "https://app.orvelant.com/next", false, true }, NavigationDecision::Allow, false },
            { { "https://app.orvelant.com/invoice.pdf", true, true }, NavigationDecision::Download, false },
        };
        for (auto const& c : cases) {
            auto before = web_view.opened_externally().size();
            EXPECT_EQ(client.on_navigation(c.action), c.decision) << c.action.url;
            EXPECT_EQ(web_view.opened_externally().size(), before + (c.opened ? 1 : 0)) << c.action.url;
            if (c.opened && !web_view.opened_externally().empty()) {
                EXPECT_EQ(web_view.opened_externally().back(), c.action.url);
            }
        }
    });
}

}
