#pragma once

#include "config/colour_reading.h"

#include <nlohmann/json_fwd.hpp>

#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace orvelant {

// Vibrancy and material effects a window may ask for; each platform applies the
// ones it knows.
enum class WindowEffect {
    AppearanceBased,
    Light,
    Dark,
    MediumLight,
    UltraDark,
    Titlebar,
    Selection,
    Menu,
    Popover,
    Sidebar,
    HeaderView,
    Sheet,
    WindowBackground,
    HudWindow,
    FullScreenUI,
    Tooltip,
    ContentBackground,
    UnderWindowBackground,
    UnderPageBackground,
    Mica,
    MicaDark,
    MicaLight,
    Tabbed,
    TabbedDark,
    TabbedLight,
    Blur,
    Acrylic,
};

enum class WindowEffectState {
    FollowsWindowActiveState,
    Active,
    Inactive,
};

struct WindowEffects {
    std::vector<WindowEffect> effects;
    std::optional<WindowEffectState> state;
    std::optional<double> radius;
    std::optional<Colour> color;
    bool operator==(WindowEffects const&) const = default;
};

// An object with `effects` (a list of effect names) and the optional `state`,
// `radius` and `color`.
std::expected<WindowEffects, std::string> window_effects_from_json(nlohmann::json const& value);

}
