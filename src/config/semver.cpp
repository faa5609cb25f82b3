/*
 * Parses and prints semantic versions. parse_semantic_version peels the text from the right: build
 * metadata after the first '+', then a pre-release after the first '-' of what remains, then the
 * three dot-separated numbers. parse_number and check_identifiers each return an error naming the
 * part that failed, and the first failure ends the parse. to_string rebuilds the text from the
 * fields.
 */
#include "config/semver.h"

#include <charconv>
#include <vector>

namespace orvelant {

namespace {

bool is_identifier_char(char c)
{
    // ASCII letters, digits and '-' only.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

std::expected<std::uint64_t, std::string> parse_number(std::string_view part, std::string_view what)
{
    if (part.empty())
        return std::unexpected(std::string("empty ") + std::string(what) + " version number");
    // "0" passes, "01" fails.
    if (part.size() > 1 && part.front() == '0')
        return std::unexpected(std::string("invalid leading zero in ") + std::string(what) + " version number");
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error == std::errc::result_out_of_range)
        return std::unexpected(std::string("value of ") + std::string(what) + " version number exceeds u64::MAX");
    // "1a" parses the 1, then stops short of the end and fails here.
    if (error != std::errc {} || end != part.data() + part.size())
        return std::unexpected(std::string("unexpected character in ") + std::string(what) + " version number");
    return value;
}

// Dot-separated identifiers; numeric ones in a pre-release may not have leading zeros.
std::expected<void, std::string> check_identifiers(std::string_view text, bool numeric_rule, std::string_view what)
{
    // An empty part, as in "1.0.0+" or "1.0.0-", fails.
    if (text.empty())
        return std::unexpected(std::string("empty identifier segment in ") + std::string(what));
    std::size_t start = 0;
    while (true) {
        auto dot = text.find('.', start);
        // The last segment runs to the end of the text.
        auto part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (part.empty())
            return std::unexpected(std::string("empty identifier segment in ") + std::string(what));
        bool all_digits = true;
        for (char c : part) {
            if (!is_identifier_char(c))
                return std::unexpected(std::string("unexpected character in ") + std::string(what));
            all_digits = all_digits && c >= '0' && c <= '9';
        }
        // Only all-digit segments are checked, so "rc.01" fails while "01a" passes; build metadata
        // skips the rule.
        if (numeric_rule && all_digits && part.size() > 1 && part.front() == '0')
            return std::unexpected(std::string("invalid leading zero in ") + std::string(what) + " identifier");
        if (dot == std::string_view::npos)
            return {};
        start = dot + 1;
    }
}

}

std::string SemanticVersion::to_string() const
{
    auto text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    // An empty field means absent; the parser never stores one, since empty parts are rejected.
    if (!pre_release.empty())
        text += "-" + pre_release;
    if (!build.empty())
        text += "+" + build;
    return text;
}

std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text)
{
    if (text.empty())
        return std::unexpected(std::string("empty string, expected a semver version"));
    SemanticVersion version;
    // The build is split off first, so a '-' inside it, as in "1.0.0+build-5", is not taken for a
    // pre-release.
    auto plus = text.find('+');
    if (plus != std::string_view::npos) {
        auto build = text.substr(plus + 1);
        if (auto checked = check_identifiers(build, false, "build metadata"); !checked)
            return std::unexpected(checked.error());
        version.build = build;
        text = text.substr(0, plus);
    }
    // Only the first '-' splits, so "1.0.0-rc-1" gives the pre-release "rc-1".
    auto dash = text.find('-');
    if (dash != std::string_view::npos) {
        auto pre = text.substr(dash + 1);
        if (auto checked = check_identifiers(pre, true, "pre-release"); !checked)
            return std::unexpected(checked.error());
        version.pre_release = pre;
        text = text.substr(0, dash);
    }
    std::uint64_t* fields[] = { &version.major, &version.minor, &version.patch };
    char const* names[] = { "major", "minor", "patch" };
    for (int i = 0; i < 3; ++i) {
        auto dot = text.find('.');
        if ((i < 2) != (dot != std::string_view::npos))
            return std::unexpected(std::string(i < 2 ? "unexpected end of input while parsing " : "unexpected character after ")
                + names[i] + " version number");
        auto number = parse_number(text.substr(0, dot), names[i]);
        if (!number)
            return std::unexpected(number.error());
        *fields[i] = *number;
        // After the patch no text remains.
        text = dot == std::string_view::npos ? std::string_view {} : text.substr(dot + 1);
    }
    return version;
}

}
