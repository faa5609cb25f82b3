#pragma once

#include "config/window_definition.h"

#include <nlohmann/json_fwd.hpp>

#include <expected>
#include <string>

// Readers for the window definition's fields whose JSON form is more than a plain
// boolean, number or string. Null is handled by the caller.
namespace orvelant::window_field_readers {

// Lower-cased; "dark" is dark, any other word light.
std::expected<Theme, std::string> read_theme(nlohmann::json const& value);
// Lower-cased; "transparent" and "overlay" name those styles, any other word is visible.
std::expected<TitleBarStyle, std::string> read_title_bar_style(nlohmann::json const& value);
std::expected<BackgroundThrottlingPolicy, std::string> read_background_throttling(nlohmann::json const& value);
std::expected<ScrollBarStyle, std::string> read_scroll_bar_style(nlohmann::json const& value);
// A boolean, or an object with `width` and `height` margins.
std::expected<PreventOverflow, std::string> read_prevent_overflow(nlohmann::json const& value);
// An array of two numbers or an object with `x` and `y`.
std::expected<LogicalPosition, std::string> read_logical_position(nlohmann::json const& value);
// Exactly 16 integers from 0 to 255.
std::expected<DataStoreIdentifier, std::string> read_data_store_identifier(nlohmann::json const& value);
std::expected<WindowUrl, std::string> read_window_url(nlohmann::json const& value);
// An absolute URL, kept as text.
std::expected<std::string, std::string> read_proxy_url(nlohmann::json const& value);

}
