#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace orvelant {

inline constexpr std::string_view invalid_window_label_message
    = "runtime error: Window labels must only include alphanumeric characters, `-`, `/`, `:` and `_`.";

// Letters and digits of any script and `-`, `/`, `:`, `_` only: the character rule of
// window and web-view labels and of event names. The empty text passes; text that is
// not well-formed UTF-8 fails.
bool is_label_text(std::string_view text);

// A label is made of letters and digits of any script and `-`, `/`, `:`, `_`; the
// empty label passes. Text that is not well-formed UTF-8 fails.
std::expected<void, std::string> validate_window_label(std::string_view label);

// "a window with label `main` already exists"
std::string window_label_taken_message(std::string_view label);
// "a webview with label `main` already exists"
std::string webview_label_taken_message(std::string_view label);

}
