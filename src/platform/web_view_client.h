#pragma once

#include "platform/load_failure.h"
#include "platform/navigation_action.h"
#include "platform/navigation_button.h"
#include "platform/scheme.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvelant {

enum class NavigationDecision {
    Allow,
    Cancel,
    Download,
};

enum class PageLoadEvent {
    Started,
    Finished,
};

enum class PermissionDecision {
    Grant,
    Deny,
};

enum class MediaCapture {
    Audio,
    Video,
    AudioVideo,
};

enum class ScriptDialogKind {
    Alert,
    Confirm,
    Prompt,
    BeforeUnloadConfirm,
};

// How the page's script dialog is answered without showing anything.
enum class ScriptDialogAnswer {
    // As if the user had dismissed it: alert returns, confirm gives false, prompt gives null.
    Dismiss,
    // As if the user had accepted it: a before-unload confirmation lets the page go.
    Confirm,
    ShowNative,
};

struct FileChooserRequest {
    bool multiple { false };
    bool directories { false };
};

enum class FileDropPhase {
    Enter,
    Over,
    Drop,
    Leave,
};

// A drag over the web view: position in points from the view's top-left corner.
struct FileDropEvent {
    FileDropPhase phase { FileDropPhase::Enter };
    std::vector<std::string> paths;
    double x { 0 };
    double y { 0 };
};

// What a web view asks of the shell. The core implements it; a backend calls it on the
// main thread from the engine's signals and applies the answer before returning.
class WebViewClient {
public:
    virtual ~WebViewClient() = default;

    // A request for one of the custom schemes of WebViewOptions::custom_schemes. The
    // answer goes through `responder`, now or on a later turn of the loop.
    virtual void on_scheme_request(std::string const& scheme, SchemeRequest, SchemeResponder responder) = 0;

    // A message posted by page script to WebViewOptions::script_message_handler.
    // `page_url` is the web view's current URL (engines do not say which frame posted).
    virtual void on_script_message(std::string_view body, std::string const& page_url) = 0;

    // Any frame, any scheme. `download_requested` when the engine flags the action as a
    // download (a link with a download attribute).
    virtual NavigationDecision on_navigation_action(std::string const& url, bool download_requested) = 0;
    // The same question with everything the engine tells of the action; clients that do
    // not care who started it keep the answer above.
    virtual NavigationDecision on_navigation(NavigationAction const& action)
    {
        return on_navigation_action(action.url, action.download_requested);
    }
    // A response the engine can or cannot display.
    virtual NavigationDecision on_navigation_response(std::string const& url, bool can_show_mime_type) = 0;

    // Where to write a download; nothing cancels it. The backend must not overwrite an
    // existing file at the returned path.
    virtual std::optional<std::filesystem::path> on_download_destination(
        std::string const& source_url, std::string const& suggested_name)
        = 0;
    // The download given `destination` could not be written there: the file could not be
    // made, or the engine failed writing it. `cause` is the system's reason.
    virtual void on_download_failed(std::filesystem::path const& destination, std::string const& cause) = 0;

    // A page asks for a new web view (target=_blank, window.open). Returning false opens
    // nothing and the current page stays.
    virtual bool on_new_window_request(std::string const& url) = 0;

    virtual void on_page_load(PageLoadEvent, std::string const& url) = 0;

    // The page's content process ended; the core decides whether to reload.
    virtual void on_web_process_terminated() = 0;

    // A main-frame load failed. Returns true when the client has dealt with it (shown
    // something, or chosen to keep the current page): the engine then shows nothing of
    // its own. False lets the engine show its error text in place of the page.
    virtual bool on_load_failed(LoadFailure const&) { return false; }
    // The system's network monitor reports a change; `available` when some network can
    // be reached.
    virtual void on_network_changed(bool /*available*/) { }
    // The timer armed with NativeWebView::set_retry_timer has run out.
    virtual void on_retry_due() { }

    // A file input asks for files; the answer says what the open panel may choose.
    virtual FileChooserRequest on_file_chooser(FileChooserRequest const& asked) = 0;

    virtual PermissionDecision on_media_capture_request(std::string const& origin, MediaCapture) = 0;

    virtual ScriptDialogAnswer on_script_dialog(ScriptDialogKind) = 0;

    // Returns true when the shell consumes the drag (the page then sees no drag events).
    virtual bool on_file_drop(FileDropEvent const&) = 0;

    // The mouse's back or forward button over the web view, kept from the engine.
    virtual void on_navigation_button(NavigationButtonEvent const&) { }
};

}
