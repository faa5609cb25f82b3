#pragma once

#include "platform/colour.h"
#include "platform/geometry.h"
#include "platform/theme.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The native-window options derived from one window definition: plain data that a
// backend turns into a window. Sizes and positions are logical points.
namespace orvelant {

// Inner-size bounds; each one that is present applies by itself.
struct SizeConstraints {
    std::optional<double> min_width;
    std::optional<double> min_height;
    std::optional<double> max_width;
    std::optional<double> max_height;
    bool operator==(SizeConstraints const&) const = default;
};

// Whether placement keeps the window inside its monitor's work area, and how far from
// the work area's edges (physical pixels).
struct PreventOverflowOption {
    enum class Mode : std::uint8_t { Absent, On, OnWithMargin };
    Mode mode { Mode::Absent };
    PhysicalSize margin {};

    static PreventOverflowOption on() { return { Mode::On, {} }; }
    static PreventOverflowOption with_margin(PhysicalSize margin) { return { Mode::OnWithMargin, margin }; }
    bool enabled() const { return mode != Mode::Absent; }
    bool operator==(PreventOverflowOption const&) const = default;
};

enum class WindowTitleBarStyle : std::uint8_t { Visible, Transparent, Overlay };

// Borrowed RGBA pixels (4 bytes a pixel, rows top to bottom); whoever fills the options
// keeps the pixels alive until the window is created.
struct WindowIcon {
    std::span<std::uint8_t const> rgba;
    std::uint32_t width { 0 };
    std::uint32_t height { 0 };
};

struct WindowOptions {
    std::string label;
    std::string title;
    LogicalSize inner_size { 800, 600 };
    std::optional<LogicalPosition> position;
    SizeConstraints constraints;
    bool center { false };
    PreventOverflowOption prevent_overflow;
    std::optional<std::string> tabbing_identifier;
    bool automatic_tabbing { true };

    bool resizable { true };
    bool maximizable { true };
    bool minimizable { true };
    bool closable { true };
    bool decorations { true };
    bool fullscreen { false };
    bool maximized { false };
    bool visible { true };
    bool focus { true };
    bool focusable { true };
    bool always_on_top { false };
    bool always_on_bottom { false };
    bool visible_on_all_workspaces { false };
    bool content_protected { false };
    bool shadow { true };
    bool skip_taskbar { false };
    bool transparent { false };

    // Absent: the system appearance is followed.
    std::optional<Theme> theme;
    WindowTitleBarStyle title_bar_style { WindowTitleBarStyle::Visible };
    bool hidden_title { false };
    // Label of the window this one is a child of.
    std::optional<std::string> parent;
    std::optional<Colour> background_color;
    std::optional<WindowIcon> icon;
};

}
