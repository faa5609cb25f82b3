/*
 * Scans HTML with a small hand-written tokenizer to find inline script and style bodies for CSP
 * hashing. inline_sources moves from each `<` and skips comments. It uses read_opening_tag to get
 * the tag name, whether the tag has a src attribute and where it ends, then finds the matching end
 * tag ignoring case. Bodies are views into the input, so the HTML must outlive the result.
 */
#include "embed/inline_sources.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace orvelant::embed {

namespace {

// The five whitespace characters HTML uses; vertical tab is not one of them.
bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Plain left-to-right scan that returns npos once the needle no longer fits in the rest of the
// text.
std::size_t find_ignoring_case(std::string_view text, std::string_view needle, std::size_t from)
{
    for (auto at = from; at + needle.size() <= text.size(); ++at) {
        if (equals_ignoring_case(text.substr(at, needle.size()), needle))
            return at;
    }
    return std::string_view::npos;
}

struct OpeningTag {
    std::string_view name;
    bool has_src { false };
    std::size_t end { 0 }; // just past ">"
};

// Reads "<name attr=value ...>" starting at `at` (which holds "<").
std::optional<OpeningTag> read_opening_tag(std::string_view html, std::size_t at)
{
    // Names are letters and digits only, so an end tag such as `</p>` or a `<!DOCTYPE` gives no
    // tag, and the caller moves one character on.
    auto pos = at + 1;
    auto name_start = pos;
    while (pos < html.size() && std::isalnum(static_cast<unsigned char>(html[pos])))
        ++pos;
    if (pos == name_start)
        return std::nullopt;
    OpeningTag tag { html.substr(name_start, pos - name_start) };
    while (pos < html.size()) {
        char c = html[pos];
        if (c == '>') {
            tag.end = pos + 1;
            return tag;
        }
        // A `/` between attributes, as in `<br/>`, is skipped like whitespace.
        if (is_space(c) || c == '/') {
            ++pos;
            continue;
        }
        auto attribute_start = pos;
        while (pos < html.size() && !is_space(html[pos]) && html[pos] != '=' && html[pos] != '>')
            ++pos;
        if (equals_ignoring_case(html.substr(attribute_start, pos - attribute_start), "src"))
            tag.has_src = true;
        while (pos < html.size() && is_space(html[pos]))
            ++pos;
        if (pos < html.size() && html[pos] == '=') {
            ++pos;
            while (pos < html.size() && is_space(html[pos]))
                ++pos;
            // A quoted value may hold `>` or spaces, and an unterminated quote means no tag.
            if (pos < html.size() && (html[pos] == '"' || html[pos] == '\'')) {
                auto close = html.find(html[pos], pos + 1);
                if (close == std::string_view::npos)
                    return std::nullopt;
                pos = close + 1;
            } else {
                while (pos < html.size() && !is_space(html[pos]) && html[pos] != '>')
                    ++pos;
            }
        }
    }
    // Reaching the end without a `>` means no tag.
    return std::nullopt;
}

}

std::vector<InlineSource> inline_sources(std::string_view html)
{
    std::vector<InlineSource> sources;
    std::size_t pos = 0;
    while ((pos = html.find('<', pos)) != std::string_view::npos) {
        if (html.substr(pos).starts_with("<!--")) {
            auto close = html.find("-->", pos + 4);
            // An unclosed comment hides the rest of the document, so scanning stops.
            if (close == std::string_view::npos)
                break;
            pos = close + 3;
            continue;
        }
        auto tag = read_opening_tag(html, pos);
        if (!tag) {
            ++pos;
            continue;
        }
        auto kind = equals_ignoring_case(tag->name, "script") ? std::optional(CspHashKind::Script)
            : equals_ignoring_case(tag->name, "style")       ? std::optional(CspHashKind::Style)
                                                             : std::nullopt;
        if (!kind) {
            pos = tag->end;
            continue;
        }
        // Script and style content is raw text: it ends at the first matching end tag.
        auto end_tag = std::string("</") + std::string(tag->name);
        // For example `<script>a</SCRIPT>` yields the body `a`, and with no end tag at all the
        // scan stops.
        auto close = find_ignoring_case(html, end_tag, tag->end);
        if (close == std::string_view::npos)
            break;
        // A script with src is still skipped past, but its body is not reported.
        if (!(*kind == CspHashKind::Script && tag->has_src))
            sources.push_back({ *kind, html.substr(tag->end, close - tag->end) });
        pos = close + end_tag.size();
    }
    return sources;
}

}
