#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace orvelant {

inline constexpr std::string_view invalid_window_label_message
    = "runtime error: Window labels must only include alphanumeric characters, `-`, `/`, `:` and `_`.";

// A label is made of letters and digits of any script and `-`, `/`, `:`, `_`; the
// empty label passes. Text that is not well-formed UTF-8 fails.
std::expected<void, std::string> validate_window_label(std::string_view label);

// "a window with label `main` already exists"
std::string window_label_taken_message(std::string_view label);
// "a webview with label `main` already exists"
std::string webview_label_taken_message(std::string_view label);

}
