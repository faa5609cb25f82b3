#include "e2e_harness.h"

#include "platform/gtk/gtk_window.h"
#include "platform/gtk/wkg_web_view.h"
#include "platform/web_view_options.h"
#include "platform/window_options.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <csignal>

namespace orvelant::e2e {
namespace {

using nlohmann::json;

TEST(WkgWebView, AUrlThatCannotBeParsedFailsCreationAndLeavesTheWindowEmpty)
{
    for (std::string url : { "not a url", "http://[::1/", "http://example.com:99999/" }) {
        SCOPED_TRACE(url);
        RecordingWindowSink window_sink;
        FakeWebViewClient client;
        WindowOptions window_options;
        window_options.title = "Orvelant unparsable URL probe";
        auto window = platform().create_window(60, window_options, window_sink);
        ASSERT_TRUE(window) << window.error();
        WebViewOptions options;
        options.url = url;
        auto view = platform().create_web_view(**window, options, client);
        ASSERT_FALSE(view);
        EXPECT_EQ(view.error(), "the URL " + url + " cannot be parsed");
        GList* children = gtk_container_get_children(dynamic_cast<gtk::GtkNativeWindow&>(**window).content_slot());
        EXPECT_EQ(children, nullptr);
        g_list_free(children);
        (*window)->destroy();
    }
}

TEST(WkgWebView, InitializationScriptsRunBeforePageScriptsOnEveryLoad)
{
    SharedWebView& shared = shared_web_view();
    std::size_t from = shared.client.messages.size();
    ASSERT_TRUE(shared.load("shell://localhost/order.html"));
    auto order = shared.client.wait_for_message("order", from);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->body["order"], json::array({ "init", "page" }));
    // Script messages say which page posted them: the web view's current URL.
    EXPECT_EQ(order->page_url, "shell://localhost/order.html");

    from = shared.client.messages.size();
    shared.view->reload();
    auto reloaded = shared.client.wait_for_message("order", from);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->body["order"], json::array({ "init", "page" }));
}

TEST(WkgWebView, ScriptDialogsAreDismissedWithoutShowingAnything)
{
    SharedWebView& shared = shared_web_view();
    std::size_t from = shared.client.messages.size();
    shared.client.script_dialogs.clear();
    ASSERT_TRUE(shared.load("shell://localhost/dialogs.html"));
    auto answers = shared.client.wait_for_message("dialogs", from);
    ASSERT_TRUE(answers);
    EXPECT_EQ(answers->body["alert"], "undefined");
    EXPECT_EQ(answers->body["confirm"], false);
    EXPECT_TRUE(answers->body["prompt"].is_null());
    EXPECT_EQ(shared.client.script_dialogs,
        (std::vector<ScriptDialogKind> { ScriptDialogKind::Alert, ScriptDialogKind::Confirm, ScriptDialogKind::Prompt }));
}

std::size_t toplevel_count()
{
    GList* toplevels = gtk_window_list_toplevels();
    std::size_t count = g_list_length(toplevels);
    g_list_free(toplevels);
    return count;
}

// A page that guards unsaved changes, touched by the user, is left when the user follows a
// link: the before-unload question is answered "leave" without being shown.
TEST(WkgWebView, AGuardedPageIsLeftByARealClickAfterUserInput)
{
    SharedWebView& shared = shared_web_view();
    ASSERT_TRUE(shared.load("shell://localhost/guarded.html"));
    auto& window = dynamic_cast<gtk::GtkNativeWindow&>(*shared.window);
    GtkWidget* engine_view = GTK_WIDGET(dynamic_cast<gtk::WkgWebView&>(*shared.view).native());
    // Typed on the X server's keyboard, into the window that has the focus.
    window.focus();
    ASSERT_TRUE(run_until([&] { return gtk_window_is_active(window.native()) && gtk_widget_get_mapped(engine_view); }));
    gint x = 0;
    gint y = 0;
    // The engine view has a window of its own: its origin is the page's top left corner.
    gdk_window_get_origin(gtk_widget_get_window(engine_view), &x, &y);
    shared.client.script_dialogs.clear();

    std::size_t from = shared.client.messages.size();
    run_command("xdotool mousemove " + std::to_string(x + 50) + " " + std::to_string(y + 20) + " click 1 type x");
    ASSERT_TRUE(shared.client.wait_for_message("typed", from)) << "the input did not get the user's typing";
    run_command("xdotool mousemove " + std::to_string(x + 50) + " " + std::to_string(y + 150) + " click 1");
    EXPECT_TRUE(run_until([&] { return shared.view->url() == "shell://localhost/order.html"; })) << shared.view->url();
    EXPECT_EQ(shared.client.script_dialogs, std::vector<ScriptDialogKind> { ScriptDialogKind::BeforeUnloadConfirm });
}

// print() from a frame (the page scripts replace it in the main frame only) reaches the
// engine, whose own answer would be a modal dialog holding the frame's script.
TEST(WkgWebView, PrintFromASubFrameShowsNothingAndReturns)
{
    SharedWebView& shared = shared_web_view();
    std::size_t windows = toplevel_count();
    std::size_t from = shared.client.messages.size();
    ASSERT_TRUE(shared.load("shell://localhost/print.html"));
    EXPECT_TRUE(shared.client.wait_for_message("printed", from));
    EXPECT_EQ(toplevel_count(), windows);
}

TEST(WkgWebView, NewWindowRequestsAskTheClientAndOpenNothing)
{
    SharedWebView& shared = shared_web_view();
    ASSERT_TRUE(shared.load("shell://localhost/popup.html"));
    std::size_t windows = toplevel_count();
    shared.client.new_window_requests.clear();

    std::size_t from = shared.client.messages.size();
    shared.view->evaluate_script("openPopup()");
    auto opened = shared.client.wait_for_message("open", from);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->body["isNull"], true);
    EXPECT_EQ(shared.client.new_window_requests, std::vector<std::string> { "https://popup.invalid/opened" });

    shared.view->evaluate_script("document.getElementById('blank').click()");
    ASSERT_TRUE(run_until([&] { return shared.client.new_window_requests.size() == 2; }));
    EXPECT_EQ(shared.client.new_window_requests[1], "https://blank.invalid/target");

    EXPECT_EQ(shared.view->url(), "shell://localhost/popup.html");
    EXPECT_EQ(toplevel_count(), windows);
}

TEST(WkgWebView, SchemeFetchFromAnHttpsPageCarriesHeadersBothWays)
{
    SharedWebView& shared = shared_web_view();
    shared.https.serve("/fetch.html", "text/html", read_file(fixture_path("fetch.html")));
    std::string page = shared.https.url("/fetch.html");
    std::string origin = shared.https.url("");
    shared.client.scheme_routes["/echo"] = [origin](SchemeRequest const& request) {
        return SchemeResponse {
            200,
            {
                { "Content-Type", "application/json" },
                { "Access-Control-Allow-Origin", origin },
                { "Access-Control-Expose-Headers", "Shell-Response" },
                { "Shell-Response", "ok" },
            },
            json { { "echo", request.body } }.dump(),
        };
    };
    shared.client.scheme_requests.clear();

    std::size_t from = shared.client.messages.size();
    shared.view->load_url(page);
    auto fetched = shared.client.wait_for_message("fetch", from);
    ASSERT_TRUE(fetched);
    EXPECT_FALSE(fetched->body.contains("error")) << fetched->body.dump();
    EXPECT_EQ(fetched->page_url, page);
    EXPECT_EQ(fetched->body["status"], 200);
    EXPECT_EQ(fetched->body["contentType"], "application/json");
    EXPECT_EQ(fetched->body["shellResponse"], "ok");
    EXPECT_EQ(fetched->body["body"], R"({"echo":"ping"})");

    ASSERT_EQ(shared.client.scheme_requests.size(), 1u);
    auto const& [scheme, request] = shared.client.scheme_requests[0];
    EXPECT_EQ(scheme, "shell");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "shell://localhost/echo");
    EXPECT_EQ(request.body, "ping");
    auto header = [&](std::string const& name) -> std::string {
        for (auto const& [key, value] : request.headers) {
            if (g_ascii_strcasecmp(key.c_str(), name.c_str()) == 0)
                return value;
        }
        return "(absent)";
    };
    EXPECT_EQ(header("X-Probe"), "probe-value");
    EXPECT_EQ(header("Origin"), origin);
    shared.client.scheme_routes.erase("/echo");
}

TEST(WkgWebView, AKilledWebProcessIsReportedAndAReloadRestoresThePage)
{
    SharedWebView& shared = shared_web_view();
    ASSERT_TRUE(shared.load("shell://localhost/order.html"));
    int terminations = shared.client.web_process_terminations;

    auto processes = child_processes("WebKitWebProcess");
    ASSERT_FALSE(processes.empty());
    for (pid_t process : processes)
        kill(process, SIGKILL);
    ASSERT_TRUE(run_until([&] { return shared.client.web_process_terminations > terminations; }));

    std::size_t from = shared.client.messages.size();
    shared.view->reload();
    auto restored = shared.client.wait_for_message("order", from);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->page_url, "shell://localhost/order.html");
    EXPECT_EQ(restored->body["order"], json::array({ "init", "page" }));
}

TEST(WkgWebView, CameraAndMicrophoneRequestsAreAnsweredByTheClientWithThePageOrigin)
{
    SharedWebView& shared = shared_web_view();
    // Devices that exist only for tests; the product never turns them on.
    WebKitSettings* settings = webkit_web_view_get_settings(dynamic_cast<gtk::WkgWebView&>(*shared.view).native());
    webkit_settings_set_enable_mock_capture_devices(settings, TRUE);
    shared.https.serve("/media.html", "text/html", read_file(fixture_path("media.html")));
    std::string page = shared.https.url("/media.html");
    shared.client.media_requests.clear();

    for (PermissionDecision decision : { PermissionDecision::Grant, PermissionDecision::Deny }) {
        shared.client.media_decision = decision;
        std::size_t from = shared.client.messages.size();
        shared.view->load_url(page);
        auto answer = shared.client.wait_for_message("media", from);
        ASSERT_TRUE(answer);
        if (decision == PermissionDecision::Grant) {
            EXPECT_EQ(answer->body["granted"], true) << answer->body.dump();
        }
        else {
            EXPECT_EQ(answer->body["error"], "NotAllowedError") << answer->body.dump();
        }
    }
    ASSERT_FALSE(shared.client.media_requests.empty());
    EXPECT_EQ(shared.client.media_requests[0],
        (std::pair<std::string, MediaCapture> { shared.https.url(""), MediaCapture::AudioVideo }));
    webkit_settings_set_enable_mock_capture_devices(settings, FALSE);
}

GtkFileChooser* open_file_chooser()
{
    GList* toplevels = gtk_window_list_toplevels();
    GtkFileChooser* found = nullptr;
    for (GList* item = toplevels; item && !found; item = item->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
            found = GTK_FILE_CHOOSER(item->data);
    }
    g_list_free(toplevels);
    return found;
}

TEST(WkgWebView, AFileInputOpensAChooserWhoseAnswerReachesThePage)
{
    SharedWebView& shared = shared_web_view();
    ASSERT_TRUE(shared.load("shell://localhost/upload.html"));
    std::filesystem::path chosen = fixture_path("order.html");

    std::size_t from = shared.client.messages.size();
    shared.view->evaluate_script("document.getElementById('files').click()");
    GtkFileChooser* chooser = nullptr;
    ASSERT_TRUE(run_until([&] { return (chooser = open_file_chooser()) != nullptr; }));
    EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_OPEN);
    EXPECT_TRUE(gtk_file_chooser_get_select_multiple(chooser));
    gtk_file_chooser_select_filename(chooser, chosen.c_str());
    ASSERT_TRUE(run_until([&] {
        gtk::GCharPtr selected(gtk_file_chooser_get_filename(chooser));
        return selected && chosen == selected.get();
    }));
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    auto accepted = shared.client.wait_for_message("upload", from);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->body["outcome"], "change");
    EXPECT_EQ(accepted->body["names"], json::array({ "order.html" }));

    from = shared.client.messages.size();
    shared.view->evaluate_script("document.getElementById('files').click()");
    ASSERT_TRUE(run_until([&] { return (chooser = open_file_chooser()) != nullptr; }));
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    auto cancelled = shared.client.wait_for_message("upload", from);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->body["outcome"], "cancel");
}

}
}
