#pragma once

#include "platform/geometry.h"

#include <chrono>
#include <optional>
#include <string>

namespace orvelant {

enum class EditingCommand {
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
};

// A web view placed in a native window. Main thread only.
class NativeWebView {
public:
    virtual ~NativeWebView() = default;

    virtual void load_url(std::string const& url) = 0;
    // Runs `script` in the main frame of the current document; the result is discarded.
    virtual void evaluate_script(std::string const& script) = 0;
    virtual void reload() = 0;
    // Shows `html` as the document of `url`: the page has that URL and its origin, and a
    // reload requests `url` again. Nothing is fetched for it.
    virtual void load_alternate_html(std::string const& html, std::string const& url) = 0;
    // Arms the web view's one retry timer, replacing one already armed; nullopt disarms
    // it. When it runs out the client hears WebViewClient::on_retry_due, once.
    virtual void set_retry_timer(std::optional<std::chrono::milliseconds> delay) = 0;
    // Hands `url` to the desktop's default handler for its scheme (a mail program for
    // mailto:). Failures are the desktop's to report.
    virtual void open_externally(std::string const& url) = 0;
    virtual std::string url() const = 0;
    virtual void editing_command(EditingCommand) = 0;
    virtual void focus() = 0;

    // Where the web view sits inside its window's client area, and its size.
    virtual PhysicalPosition position() const = 0;
    virtual PhysicalSize size() const = 0;
};

}
