#include "e2e_harness.h"

#include "platform/gtk/gtk_signal.h"
#include "platform/gtk/wkg_web_view.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orvelant::e2e {
namespace {

// Watches the engine's downloads of a web view's context until they end.
class DownloadWatcher {
public:
    explicit DownloadWatcher(NativeWebView& view)
    {
        WebKitWebView* engine_view = dynamic_cast<gtk::WkgWebView&>(view).native();
        m_signals.connect<&DownloadWatcher::on_started>(webkit_web_view_get_context(engine_view), "download-started", this);
    }

    bool wait_until_finished() { return run_until([this] { return finished; }); }

    bool finished { false };
    bool failed { false };

private:
    void on_started(WebKitWebContext*, WebKitDownload* download)
    {
        m_signals.connect<&DownloadWatcher::on_failed>(download, "failed", this);
        m_signals.connect<&DownloadWatcher::on_finished>(download, "finished", this);
    }
    void on_failed(WebKitDownload*, GError*) { failed = true; }
    void on_finished(WebKitDownload*) { finished = true; }

    gtk::SignalConnections m_signals;
};

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvelant-e2e-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

class Downloads : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path.empty());
        server.serve("/report.bin", "application/octet-stream", "report payload");
        shared.client.download_requests.clear();
        shared.client.navigation_responses.clear();
    }

    SharedWebView& shared = shared_web_view();
    LoopbackServer server { LoopbackServer::Scheme::Http };
    TemporaryFolder folder;
};

TEST_F(Downloads, ALandsAtThePathTheClientChose)
{
    DownloadWatcher watcher(*shared.view);
    shared.client.download_destination = folder.path / "chosen name.bin";
    std::string url = server.url("/report.bin");
    shared.view->load_url(url);
    ASSERT_TRUE(watcher.wait_until_finished());

    EXPECT_FALSE(watcher.failed);
    EXPECT_EQ(read_file(folder.path / "chosen name.bin"), "report payload");
    // The partial name the backend took went with the engine's final rename.
    std::vector<std::filesystem::path> left;
    for (auto const& entry : std::filesystem::directory_iterator(folder.path))
        left.push_back(entry.path());
    EXPECT_EQ(left, std::vector<std::filesystem::path> { folder.path / "chosen name.bin" });
    ASSERT_EQ(shared.client.download_requests.size(), 1u);
    EXPECT_EQ(shared.client.download_requests[0], (std::pair<std::string, std::string> { url, "report.bin" }));
    // The engine could not show the type, so the response was offered to the client.
    EXPECT_EQ(shared.client.navigation_responses, (std::vector<std::pair<std::string, bool>> { { url, false } }));
}

TEST_F(Downloads, NeverOverwriteAnExistingFile)
{
    std::ofstream(folder.path / "existing.bin") << "keep me";
    DownloadWatcher watcher(*shared.view);
    shared.client.download_destination = folder.path / "existing.bin";
    shared.view->load_url(server.url("/report.bin"));
    ASSERT_TRUE(watcher.wait_until_finished());

    EXPECT_TRUE(watcher.failed);
    EXPECT_EQ(read_file(folder.path / "existing.bin"), "keep me");
}

// The engine writes to "<destination>.wkdownload" first: a link planted there must not
// lead the download out of the folder, whatever its name was when the client chose it.
TEST_F(Downloads, NeverWriteThroughALinkAtThePartialName)
{
    std::filesystem::create_directory(folder.path / "outside");
    std::ofstream(folder.path / "outside" / "victim.txt") << "keep me";
    std::filesystem::create_directory(folder.path / "Downloads");
    std::filesystem::create_symlink(folder.path / "outside" / "victim.txt", folder.path / "Downloads" / "report.bin.wkdownload");
    DownloadWatcher watcher(*shared.view);
    shared.client.download_failures.clear();
    shared.client.download_destination = folder.path / "Downloads" / "report.bin";
    shared.view->load_url(server.url("/report.bin"));
    ASSERT_TRUE(watcher.wait_until_finished());

    EXPECT_TRUE(watcher.failed);
    EXPECT_EQ(read_file(folder.path / "outside" / "victim.txt"), "keep me");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder.path / "Downloads" / "report.bin")))
        << "the claimed destination is left behind";
    EXPECT_EQ(shared.client.download_failures,
        (std::vector<std::pair<std::filesystem::path, std::string>> { { folder.path / "Downloads" / "report.bin.wkdownload",
            std::make_error_code(std::errc::file_exists).message() } }));
}

TEST_F(Downloads, AreCancelledWhenTheClientGivesNoPath)
{
    DownloadWatcher watcher(*shared.view);
    shared.client.download_destination = std::nullopt;
    shared.view->load_url(server.url("/report.bin"));
    ASSERT_TRUE(watcher.wait_until_finished());

    EXPECT_TRUE(watcher.failed);
    EXPECT_EQ(shared.client.download_requests.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

TEST_F(Downloads, ADestinationThatCannotBeMadeIsReportedToTheClient)
{
    DownloadWatcher watcher(*shared.view);
    shared.client.download_failures.clear();
    auto const destination = folder.path / "no such folder" / "report.bin";
    shared.client.download_destination = destination;
    shared.view->load_url(server.url("/report.bin"));
    ASSERT_TRUE(watcher.wait_until_finished());

    EXPECT_TRUE(watcher.failed);
    EXPECT_EQ(shared.client.download_failures,
        (std::vector<std::pair<std::filesystem::path, std::string>> {
            { destination, std::make_error_code(std::errc::no_such_file_or_directory).message() } }));
}

}
}
