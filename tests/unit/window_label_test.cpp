/*
 * Checks window-label validation, the code-point lookup behind it, and the fixed texts built when
 * a window or webview cannot be created. Validation accepts only letters and digits of any script
 * plus `-`, `/`, `:` and `_`, and reports one message on refusal.
 */
#include "shell/creation_errors.h"
#include "shell/unicode_alphanumeric.h"
#include "shell/window_label.h"

#include <gtest/gtest.h>

#include <string>

namespace orvelant {

TEST(WindowLabel, AcceptsLettersAndDigitsOfAnyScriptAndFourMarks)
{
    using namespace std::string_literals;
    // The empty label passes, so emptiness is not a refusal. Numerals and fractions count as
    // digits, and a vowel sign passes because it is an alphabetic mark.
    std::string const accepted[] {
        "",
        "main",
        "Main-2/settings:panel_A",
        "-/:_",
        "ünïcödé",
        "日本語",
        "Ελληνικά",
        "한국어",
        "ไทย",
        "हिंदी",    // vowel signs are alphabetic marks
        "\u0663",   // ARABIC-INDIC DIGIT THREE
        "\u216B",   // ROMAN NUMERAL TWELVE
        "\u00BD",   // VULGAR FRACTION ONE HALF
        "\U00020000",
    };
    for (auto const& label : accepted)
        EXPECT_TRUE(validate_window_label(label)) << label;

    // Refusals cover ASCII punctuation just outside the letter and digit ranges, whitespace, an
    // embedded NUL kept by the `s` literal suffix, non-alphabetic marks, emoji and several kinds
    // of malformed UTF-8, so bad encoding is refused like a bad character.
    std::string const refused[] {
        " ",
        "main window",
        "a.b",
        "a@b",
        "a[b",
        "a`b",
        "a{b",
        "tab\t",
        "nul\0inside"s,
        "नमस्ते",     // the virama is a mark but not alphabetic
        "e\u0301",    // combining accent
        "\U0001F600", // emoji
        "\u00AB",     // left guillemet, between two alphabetic ranges
        "\xC3",       // cut-off sequence
        "\x80",       // stray continuation byte
        "\xC0\xAF",   // overlong slash
        "\xED\xA0\x80", // surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xFF",
    };
    for (auto const& label : refused) {
        auto result = validate_window_label(label);
        ASSERT_FALSE(result) << label;
        // Every refused label in the list gets this same message, whatever the cause.
        EXPECT_EQ(result.error(),
            "runtime error: Window labels must only include alphanumeric characters, `-`, `/`, `:` and `_`.");
    }
}

TEST(WindowLabel, AlphanumericTableBoundaries)
{
    struct Case {
        char32_t code_point;
        bool alphanumeric;
    };
    // Each pair sits on either side of a range edge, such as 0xAA accepted and 0xAB refused, so an
    // off-by-one in the table shows up here.
    Case const cases[] {
        { U'0', true }, { U'9', true }, { U'A', true }, { U'Z', true }, { U'a', true }, { U'z', true },
        { U'/', false }, { U':', false }, { U'@', false }, { U'[', false }, { U'`', false }, { U'{', false },
        { 0x7F, false }, { 0x80, false }, { 0xAA, true }, { 0xAB, false }, { 0xB5, true }, { 0xD7, false },
        { 0x30000, true }, { 0x3134A, true }, { 0x3134B, false }, { 0x10FFFF, false },
    };
    for (auto const& c : cases)
        EXPECT_EQ(is_unicode_alphanumeric(c.code_point), c.alphanumeric) << std::hex << std::uint32_t(c.code_point);
}

TEST(WindowLabel, CreationFailureTexts)
{
    EXPECT_EQ(window_label_taken_message("main"), "a window with label `main` already exists");
    EXPECT_EQ(webview_label_taken_message("a/b"), "a webview with label `a/b` already exists");
    EXPECT_EQ(window_refused_message, "runtime error: failed to create window");
    // Webview refusals append the cause after a colon, and the scheme cause names the scheme in
    // its text.
    EXPECT_EQ(webview_refused_message(not_on_main_thread_cause),
        "runtime error: failed to create webview: not on the main thread");
    EXPECT_EQ(webview_refused_message(scheme_registration_refused_cause("shell")),
        "runtime error: failed to create webview: Failed to register URL scheme: shell, could be due to invalid URL "
        "scheme or the scheme is already registered.");
    // Only the prefix of the data URL message is fixed by this test.
    EXPECT_TRUE(data_url_refused_message().starts_with("invalid window url: "));
}

}
