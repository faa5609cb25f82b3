#include "platform/gtk/wkg_download.h"

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_signal.h"
#include "platform/gtk/wkg_web_view.h"
#include "platform/partial_download.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace orvelant::gtk {

namespace {

// WebKit refuses to write over an existing destination, but then deletes that file as
// the remains of its failed download. So the path is taken by creating it here, atomically
// and only if nothing is there; WebKit may then write over what is ours.
// Fails with the system's cause.
std::expected<void, std::string> claim(std::filesystem::path const& path)
{
    int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return std::unexpected(std::generic_category().message(errno));
    close(descriptor);
    return {};
}

// The partial name cannot be taken the way the destination is: the engine opens it to
// replace, keeping what it finds as a backup ("~"), and would leave that behind. So it is
// only looked at, without following a link.
std::expected<void, std::string> nothing_at(std::filesystem::path const& path)
{
    struct stat status;
    if (lstat(path.c_str(), &status) == 0)
        return std::unexpected(std::generic_category().message(EEXIST));
    if (errno != ENOENT)
        return std::unexpected(std::generic_category().message(errno));
    return {};
}

// Only a failure to write is the client's to hear of: a cancelled download was cancelled
// on purpose, and a broken transfer leaves its partial file where the user finds it.
void on_failed(WebKitDownload* download, GError* error)
{
    if (!g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_DESTINATION))
        return;
    WkgWebView* view = WkgWebView::from(webkit_download_get_web_view(download));
    char const* destination = webkit_download_get_destination(download);
    GCharPtr path(destination ? g_filename_from_uri(destination, nullptr, nullptr) : nullptr);
    if (view && path)
        view->client().on_download_failed(path.get(), error->message);
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_name)
{
    WkgWebView* view = WkgWebView::from(webkit_download_get_web_view(download));
    if (!view) {
        webkit_download_cancel(download);
        return TRUE;
    }
    WebKitURIRequest* request = webkit_download_get_request(download);
    char const* source = request ? webkit_uri_request_get_uri(request) : nullptr;
    auto destination = view->client().on_download_destination(source ? source : "", suggested_name ? suggested_name : "");
    if (!destination) {
        webkit_download_cancel(download);
        return TRUE;
    }
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(*destination, error);
    GCharPtr uri(error ? nullptr : g_filename_to_uri(absolute.c_str(), nullptr, nullptr));
    if (!uri) {
        webkit_download_cancel(download);
        view->client().on_download_failed(*destination, error ? error.message() : "not a file name");
        return TRUE;
    }
    if (auto claimed = claim(absolute); !claimed) {
        webkit_download_cancel(download);
        view->client().on_download_failed(absolute, claimed.error());
        return TRUE;
    }
    // The engine writes to the partial name first and would follow a link planted there,
    // out of the folder. The client chose a name whose partial name was free; one that has
    // been taken since refuses the download.
    std::filesystem::path partial = absolute;
    partial += partial_download_suffix;
    if (auto free = nothing_at(partial); !free) {
        unlink(absolute.c_str());
        webkit_download_cancel(download);
        view->client().on_download_failed(partial, free.error());
        return TRUE;
    }
    webkit_download_set_destination(download, uri.get());
    return TRUE;
}

}

void watch_download(WebKitDownload* download)
{
    webkit_download_set_allow_overwrite(download, TRUE);
    // Lives as long as the download itself: no object of ours is captured.
    signal_connect<&on_decide_destination>(download, "decide-destination");
    signal_connect<&on_failed>(download, "failed");
}

}
