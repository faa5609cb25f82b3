#include "platform/spelling_languages.h"

#include <algorithm>

namespace orvelant {

namespace {

// "de_CH.UTF-8@euro" -> "de_CH".
std::string_view language_part(std::string_view locale)
{
    return locale.substr(0, locale.find_first_of(".@"));
}

}

std::vector<std::string> spelling_languages(
    std::span<std::string const> locale_names, std::function<bool(std::string const&)> const& has_dictionary)
{
    std::vector<std::string> languages;
    std::vector<std::string> asked;
    for (auto const& locale : locale_names) {
        std::string language(language_part(locale));
        if (language.empty() || language == "C" || language == "POSIX")
            continue;
        if (std::ranges::find(asked, language) != asked.end())
            continue;
        asked.push_back(language);
        if (has_dictionary(language))
            languages.push_back(std::move(language));
    }
    if (languages.empty())
        languages.emplace_back(fallback_spelling_language);
    return languages;
}

}
