#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvelant {

// The language the web engine checks spelling in when none of the user's has a dictionary.
inline constexpr std::string_view fallback_spelling_language = "en_US";

// The languages to check spelling in, from the user's locale names in order of preference
// (as GLib lists them: "de_CH.UTF-8", "de_CH", "de", "C"): each in the form the engine's
// dictionaries are named (language, or language_TERRITORY: no codeset, no modifier), once,
// and only those `has_dictionary` accepts; the fallback language when none is left. The C
// and POSIX locales name no language.
std::vector<std::string> spelling_languages(
    std::span<std::string const> locale_names, std::function<bool(std::string const&)> const& has_dictionary);

}
