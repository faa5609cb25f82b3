#include "shell_harness.h"

#include "platform/gtk/gtk_signal.h"
#include "platform/gtk/wkg_web_view.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <set>

namespace orvelant::integration {
namespace {

std::set<std::string> names_in(std::filesystem::path const& folder)
{
    std::set<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string joined(std::set<std::string> const& names)
{
    std::string text;
    for (auto const& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "nothing" : text;
}

// A download is complete once the file holds what the server sent; the engine writes
// into the path that the shell has already created empty.
std::function<bool()> holds(std::filesystem::path path, std::string content)
{
    return [path = std::move(path), content = std::move(content)] {
        return std::filesystem::is_regular_file(path) && read_file(path) == content;
    };
}

std::string page_url(ShellRun& shell)
{
    return shell.main_window() && shell.main_window()->web_view() ? shell.main_window()->web_view()->url() : "";
}

std::function<std::string()> downloads_listing()
{
    return [] { return "Downloads holds " + joined(names_in(downloads_folder())); };
}

class ShellPolicies : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One process may run several tests against the same Downloads folder.
        for (auto const& entry : std::filesystem::directory_iterator(downloads_folder()))
            std::filesystem::remove_all(entry.path());
    }

    TestServer server;
};

TEST_F(ShellPolicies, ADownloadLinkTwiceGivesTheNameAndThenTheNumberedNameWithoutOverwriting)
{
    int served = 0;
    // A type the engine would show in place: only the download attribute makes it a
    // download.
    server.route("/invoice", [&](HttpRequest const&) {
        return HttpResponse { 200, "text/plain", {}, "invoice " + std::to_string(++served) };
    });
    ShellRun shell(server.url("/downloads.html"));
    std::string page;
    Steps steps;
    steps.wait_for("the page", [&] { return server.received("/beacon/ready"); })
        .then("note the page", [&] { page = page_url(shell); })
        .then("click the download link", [&] { shell.evaluate("document.getElementById('invoice').click()"); })
        .wait_for("invoice.pdf", holds(downloads_folder() / "invoice.pdf", "invoice 1"), downloads_listing())
        .then("click it again", [&] { shell.evaluate("document.getElementById('invoice').click()"); })
        .wait_for("invoice (1).pdf", holds(downloads_folder() / "invoice (1).pdf", "invoice 2"), downloads_listing())
        .then("look at the page and quit", [&] {
            EXPECT_EQ(page_url(shell), page);
            shell.app().quit();
        });
    auto status = shell.run(steps);
    ASSERT_TRUE(status && *status == 0) << describe(status);

    EXPECT_EQ(page, server.url("/downloads.html"));
    EXPECT_EQ(read_file(downloads_folder() / "invoice.pdf"), "invoice 1");
    EXPECT_EQ(names_in(downloads_folder()), (std::set<std::string> { "invoice.pdf", "invoice (1).pdf" }));
}

TEST_F(ShellPolicies, AResponseNoPageCanShowIsSavedBesideTheUsersOwnFileOfThatName)
{
    std::ofstream(downloads_folder() / "statement.csv") << "the user's own statement";
    server.route("/statement", [](HttpRequest const&) {
        return HttpResponse { 200, "application/octet-stream",
            { { "Content-Disposition", "attachment; filename=\"statement.csv\"" } }, "downloaded statement" };
    });
    ShellRun shell(server.url("/downloads.html"));
    Steps steps;
    steps.wait_for("the page", [&] { return server.received("/beacon/ready"); })
        .then("follow the plain link", [&] { shell.evaluate("document.getElementById('statement').click()"); })
        .wait_for("statement (1).csv", holds(downloads_folder() / "statement (1).csv", "downloaded statement"),
            downloads_listing())
        .then("look at the page and quit", [&] {
            EXPECT_EQ(page_url(shell), server.url("/downloads.html"));
            shell.app().quit();
        });
    auto status = shell.run(steps);
    ASSERT_TRUE(status && *status == 0) << describe(status);

    EXPECT_EQ(read_file(downloads_folder() / "statement.csv"), "the user's own statement");
    EXPECT_EQ(names_in(downloads_folder()), (std::set<std::string> { "statement.csv", "statement (1).csv" }));
}

// The response decision looks at the type alone: a type the engine can show opens in
// place, whatever the server's disposition says.
TEST_F(ShellPolicies, AShowableTypeServedAsAnAttachmentOpensInPlace)
{
    server.route("/notes", [](HttpRequest const&) {
        return HttpResponse { 200, "text/plain", { { "Content-Disposition", "attachment; filename=\"notes.txt\"" } },
            "notes shown in place" };
    });
    ShellRun shell(server.url("/downloads.html"));
    Steps steps;
    steps.wait_for("the page", [&] { return server.received("/beacon/ready"); })
        .then("follow the link", [&] { shell.evaluate("document.getElementById('notes').click()"); })
        .wait_for(
            "the notes in the window", [&] { return page_url(shell) == server.url("/notes"); },
            [&] { return "the window shows " + page_url(shell) + "; " + downloads_listing()(); })
        .then("quit", [&] { shell.app().quit(); });
    auto status = shell.run(steps);
    ASSERT_TRUE(status && *status == 0) << describe(status);

    EXPECT_EQ(names_in(downloads_folder()), std::set<std::string> {});
}

// Sees every request of the engine for a new web view, after the shell has answered it.
class NewViewRequests {
public:
    explicit NewViewRequests(NativeWebView& view)
    {
        m_signals.connect<&NewViewRequests::on_create>(dynamic_cast<gtk::WkgWebView&>(view).native(), "create", this);
    }
    std::vector<std::string> urls;

private:
    GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action)
    {
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        urls.emplace_back(request ? webkit_uri_request_get_uri(request) : "");
        return nullptr;
    }
    gtk::SignalConnections m_signals;
};

std::vector<GtkWindow*> visible_toplevels()
{
    std::vector<GtkWindow*> windows;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        auto* window = GTK_WINDOW(item->data);
        if (gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL && gtk_widget_get_visible(GTK_WIDGET(window)))
            windows.push_back(window);
    }
    g_list_free(toplevels);
    return windows;
}

TEST_F(ShellPolicies, WindowOpenAndTargetBlankLinksOpenNothingAndThePageStays)
{
    ShellRun shell(server.url("/popups.html"));
    std::unique_ptr<NewViewRequests> new_views;
    Steps steps;
    steps.wait_for("the page", [&] { return server.received("/beacon/ready"); })
        .then("watch for new views", [&] { new_views = std::make_unique<NewViewRequests>(*shell.main_window()->web_view()); })
        .then("call window.open", [&] { shell.evaluate("tryWindowOpen()"); })
        .wait_for("window.open's result", [&] { return server.received("/beacon/opened"); })
        .then("click the target=_blank link", [&] { shell.evaluate("document.getElementById('blank').click()"); })
        .wait_for("the engine's request for a new view",
            [&] { return !new_views->urls.empty() && new_views->urls.back() == server.url("/opened.html?by=link"); })
        .then("ask the page where it is", [&] { shell.evaluate("report('after')"); })
        .wait_for("the page's answer", [&] { return server.received("/beacon/after"); })
        .then("look at the windows and quit", [&] {
            EXPECT_EQ(visible_toplevels(), std::vector<GtkWindow*> { shell.main_gtk_window() });
            EXPECT_EQ(page_url(shell), server.url("/popups.html"));
            shell.app().quit();
        });
    auto status = shell.run(steps);
    ASSERT_TRUE(status && *status == 0) << describe(status);

    auto opened = server.requests_for("/beacon/opened");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened[0].query["result"], "null");
    EXPECT_EQ(new_views->urls.front(), server.url("/opened.html?by=script"));
    // Still the first document: nothing reloaded it or went elsewhere and back.
    auto after = server.requests_for("/beacon/after");
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0].query["load"], "1");
    EXPECT_EQ(after[0].query["url"], server.url("/popups.html"));
    EXPECT_FALSE(server.received("/opened.html"));
}

TEST_F(ShellPolicies, AKilledWebProcessMakesThePageReloadAtItsUrl)
{
    ShellRun shell(server.url("/reload.html"));
    std::vector<pid_t> killed;
    Steps steps;
    steps.wait_for("the first load", [&] { return server.received("/beacon/loaded"); })
        .then("kill the web process", [&] {
            killed = child_processes("WebKitWebProcess");
            for (pid_t process : killed)
                kill(process, SIGKILL);
        })
        .wait_for("a second load", [&] { return server.requests_for("/beacon/loaded").size() >= 2; })
        .then("quit", [&] { shell.app().quit(); });
    auto status = shell.run(steps);
    ASSERT_TRUE(status && *status == 0) << describe(status);

    EXPECT_FALSE(killed.empty());
    auto loads = server.requests_for("/beacon/loaded");
    ASSERT_GE(loads.size(), 2u);
    EXPECT_EQ(loads[1].query["url"], server.url("/reload.html"));
}

TEST_F(ShellPolicies, ConfirmGivesFalseAndPromptNullWithoutAnyDialog)
{
    ShellRun shell(server.url("/dialogs.html"));
    Steps steps;
    steps.wait_for("the page's answers", [&] { return server.received("/beacon/dialogs"); })
        .then("look at the windows and quit", [&] {
            EXPECT_EQ(visible_toplevels(), std::vector<GtkWindow*> { shell.main_gtk_window() });
            shell.app().quit();
        });
    auto status = shell.run(steps, 30s);
    ASSERT_TRUE(status && *status == 0) << describe(status);

    auto answers = server.requests_for("/beacon/dialogs");
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers[0].query["confirm"], "false");
    EXPECT_EQ(answers[0].query["prompt"], "null");
}

}
}
