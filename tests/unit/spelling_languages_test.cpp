#include "platform/spelling_languages.h"

#include <gtest/gtest.h>

#include <set>

namespace orvelant {

TEST(SpellingLanguages, TheUsersLocalesWithADictionaryInTheEnginesFormElseEnglish)
{
    std::set<std::string> const installed { "en_US", "de_CH", "de", "pt_BR" };
    auto has_dictionary = [&](std::string const& language) { return installed.contains(language); };
    struct Case {
        std::vector<std::string> locales;
        std::vector<std::string> expected;
    };
    Case const cases[] {
        // What g_get_language_names() gives for LANG=de_CH.UTF-8.
        { { "de_CH.UTF-8", "de_CH", "de.UTF-8", "de", "C" }, { "de_CH", "de" } },
        // LANGUAGE lists several, in the user's order; one has no dictionary.
        { { "pt_BR.UTF-8", "pt_BR", "fr_FR", "fr", "en_US.UTF-8", "en_US", "en", "C" }, { "pt_BR", "en_US" } },
        { { "de_CH.ISO-8859-1@euro", "de_CH@euro", "de_CH", "C" }, { "de_CH" } },
        // No dictionary for any of the user's languages, or no language at all.
        { { "fr_FR.UTF-8", "fr_FR", "fr", "C" }, { "en_US" } },
        { { "C.UTF-8", "C" }, { "en_US" } },
        { { "POSIX" }, { "en_US" } },
        { {}, { "en_US" } },
    };
    for (auto const& [locales, expected] : cases) {
        std::string shown;
        for (auto const& locale : locales)
            shown += locale + " ";
        EXPECT_EQ(spelling_languages(locales, has_dictionary), expected) << shown;
    }
}

TEST(SpellingLanguages, AskForEachLanguageOnceAndNeverForTheCLocale)
{
    std::vector<std::string> asked;
    std::vector<std::string> const locales { "en_GB.UTF-8", "en_GB", "en_GB.utf8", "en.UTF-8", "en", "C.UTF-8", "C" };
    auto languages = spelling_languages(locales, [&](std::string const& language) {
        asked.push_back(language);
        return language == "en";
    });
    EXPECT_EQ(asked, (std::vector<std::string> { "en_GB", "en" }));
    EXPECT_EQ(languages, (std::vector<std::string> { "en" }));
}

}
