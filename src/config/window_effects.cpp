/*
 * Reads a window's effects from JSON. Effect and state names map to enum values by their position
 * in the name tables, and static_asserts tie each table's size to its enum's last member.
 * window_effects_from_json requires an object whose effects member is an array of known names. It
 * then reads state, radius and color only when they are present and not null, returning the first
 * error it meets.
 */
#include "config/window_effects.h"

#include "config/json_value_reading.h"

#include <nlohmann/json.hpp>

#include <array>

namespace orvelant {

namespace {

// Indexed by WindowEffect.
constexpr std::array<std::string_view, 27> effect_names {
    "appearanceBased",
    "light",
    "dark",
    "mediumLight",
    "ultraDark",
    "titlebar",
    "selection",
    "menu",
    "popover",
    "sidebar",
    "headerView",
    "sheet",
    "windowBackground",
    "hudWindow",
    "fullScreenUI",
    "tooltip",
    "contentBackground",
    "underWindowBackground",
    "underPageBackground",
    "mica",
    "micaDark",
    "micaLight",
    "tabbed",
    "tabbedDark",
    "tabbedLight",
    "blur",
    "acrylic",
};
// This fails to compile if an enumerator is added or removed without a matching name. It does not
// check that the names follow the enumerators' order; that order must be kept by hand.
static_assert(static_cast<std::size_t>(WindowEffect::Acrylic) + 1 == effect_names.size());

// Indexed by WindowEffectState.
constexpr std::array<std::string_view, 3> state_names { "followsWindowActiveState", "active", "inactive" };
static_assert(static_cast<std::size_t>(WindowEffectState::Inactive) + 1 == state_names.size());

std::expected<std::vector<WindowEffect>, std::string> read_effect_list(nlohmann::json const& value)
{
    if (!value.is_array())
        return std::unexpected(json_reading::invalid_type(value, "an array of effect names"));
    std::vector<WindowEffect> effects;
    for (auto const& element : value) {
        // Each element must be one of the names; the first one that is not ends the read with
        // read_one_of's error.
        auto index = json_reading::read_one_of(element, effect_names);
        if (!index)
            return std::unexpected(index.error());
        // The table index becomes the enum value; for example, "mica" at index 19 becomes
        // WindowEffect::Mica. Repeated names are kept, and an empty array gives an empty list.
        effects.push_back(static_cast<WindowEffect>(*index));
    }
    return effects;
}

}

std::expected<WindowEffects, std::string> window_effects_from_json(nlohmann::json const& value)
{
    if (!value.is_object())
        return std::unexpected(json_reading::invalid_type(value, "an object with effects, state, radius and color"));

    // Unlike the other members, effects must be present; required_member's error ends the read.
    auto effects_member = json_reading::required_member(value, "effects");
    if (!effects_member)
        return std::unexpected(effects_member.error());
    auto effects = read_effect_list(**effects_member);
    if (!effects)
        return std::unexpected(effects.error());

    WindowEffects record { std::move(*effects) };
    // The other members are optional, and null counts as absent.
    auto present = [&](char const* key) -> nlohmann::json const* {
        auto found = value.find(key);
        // Only state, radius and color are looked up, so any other members of the object are
        // ignored.
        return found == value.end() || found->is_null() ? nullptr : &*found;
    };
    if (auto const* state = present("state")) {
        auto index = json_reading::read_one_of(*state, state_names);
        if (!index)
            return std::unexpected(index.error());
        record.state = static_cast<WindowEffectState>(*index);
    }
    // radius is stored as read_number gives it; its range is not checked here.
    if (auto const* radius = present("radius")) {
        auto parsed = json_reading::read_number(*radius);
        if (!parsed)
            return std::unexpected(parsed.error());
        record.radius = *parsed;
    }
    if (auto const* color = present("color")) {
        auto parsed = colour_from_json(*color);
        if (!parsed)
            return std::unexpected(parsed.error());
        record.color = *parsed;
    }
    return record;
}

}
