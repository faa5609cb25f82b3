#pragma once

#include "config/colour_reading.h"
#include "config/window_effects.h"
#include "config/window_url.h"
#include "platform/geometry.h"
#include "platform/theme.h"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace orvelant {

enum class TitleBarStyle {
    Visible,
    Transparent,
    Overlay,
};

enum class BackgroundThrottlingPolicy {
    Disabled,
    Suspend,
    Throttle,
};

enum class ScrollBarStyle {
    Default,
    FluentOverlay,
};

// Room kept free between the window and the edges of the monitor's work area.
struct PreventOverflowMargin {
    std::uint32_t width { 0 };
    std::uint32_t height { 0 };
    bool operator==(PreventOverflowMargin const&) const = default;
};

// Keep the window from overflowing the screen: on or off, or on with a margin.
using PreventOverflow = std::variant<bool, PreventOverflowMargin>;

using DataStoreIdentifier = std::array<std::uint8_t, 16>;

// One window and the web view that fills it. Members start at the values a
// definition takes for keys it does not give. Sizes and positions are logical points.
struct WindowDefinition {
    std::string label { "main" };
    bool create { true };
    WindowUrl url {};
    std::optional<std::string> user_agent;
    bool drag_drop_enabled { true };
    bool center { false };
    std::optional<double> x;
    std::optional<double> y;
    double width { 800 };
    double height { 600 };
    std::optional<double> min_width;
    std::optional<double> min_height;
    std::optional<double> max_width;
    std::optional<double> max_height;
    std::optional<PreventOverflow> prevent_overflow;
    bool resizable { true };
    bool maximizable { true };
    bool minimizable { true };
    bool closable { true };
    std::string title { "Shell App" };
    bool fullscreen { false };
    bool focus { true };
    bool focusable { true };
    bool transparent { false };
    bool maximized { false };
    bool visible { true };
    bool decorations { true };
    bool always_on_bottom { false };
    bool always_on_top { false };
    bool visible_on_all_workspaces { false };
    bool content_protected { false };
    bool skip_taskbar { false };
    std::optional<std::string> window_classname;
    // Absent: follow the system appearance.
    std::optional<Theme> theme;
    TitleBarStyle title_bar_style { TitleBarStyle::Visible };
    std::optional<LogicalPosition> traffic_light_position;
    bool hidden_title { false };
    bool accept_first_mouse { false };
    std::optional<std::string> tabbing_identifier;
    std::optional<std::string> additional_browser_args;
    bool shadow { true };
    std::optional<WindowEffects> window_effects;
    bool incognito { false };
    // Label of the parent window.
    std::optional<std::string> parent;
    std::optional<std::string> proxy_url;
    bool zoom_hotkeys_enabled { false };
    bool browser_extensions_enabled { false };
    bool use_https_scheme { false };
    std::optional<bool> devtools;
    std::optional<Colour> background_color;
    // Absent: the web view's own default.
    std::optional<BackgroundThrottlingPolicy> background_throttling;
    bool javascript_disabled { false };
    bool allow_link_preview { true };
    bool disable_input_accessory_view { false };
    std::optional<std::string> data_directory;
    std::optional<DataStoreIdentifier> data_store_identifier;
    ScrollBarStyle scroll_bar_style { ScrollBarStyle::Default };
    std::optional<std::string> activity_name;
    std::optional<std::string> created_by_activity_name;
    std::optional<std::string> requested_by_scene_identifier;
    bool general_autofill_enabled { true };

    bool operator==(WindowDefinition const&) const = default;
};

// A definition from its JSON object form (the options of the window-creating
// commands). Every key of the object must be one of the accepted key forms, each
// field at most once; the error text goes back to the page as it stands.
std::expected<WindowDefinition, std::string> parse_window_definition(std::string_view json_text);

}
