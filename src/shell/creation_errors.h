#pragma once

#include <string>
#include <string_view>

// The texts with which creating a window or its web view fails.
namespace orvelant {

inline constexpr std::string_view window_refused_message = "runtime error: failed to create window";
inline constexpr std::string_view not_on_main_thread_cause = "not on the main thread";

// "runtime error: failed to create webview: " followed by the cause.
std::string webview_refused_message(std::string_view cause);

// The cause given when the web view will not take a handler for `scheme`.
std::string scheme_registration_refused_cause(std::string_view scheme);

// A page cannot be given as a data URL in this build.
std::string data_url_refused_message();

// A relative data directory that would reach outside the application's data folder.
std::string data_directory_refused_message(std::string_view directory);

}
