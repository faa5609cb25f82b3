#pragma once

#include "platform/geometry.h"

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
    virtual std::string url() const = 0;
    virtual void editing_command(EditingCommand) = 0;
    virtual void focus() = 0;

    // Where the web view sits inside its window's client area, and its size.
    virtual PhysicalPosition position() const = 0;
    virtual PhysicalSize size() const = 0;
};

}
