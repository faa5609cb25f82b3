/*
 * Converts content security policies between text and a directive map, and injects per-load
 * nonces. directive_map_of parses a policy, and replace_nonce_tokens swaps placeholder tokens in
 * an HTML page for fresh nonces while extending one directive. policy_text_of writes the map back
 * out as a header value.
 */
#include "assets/csp_directives.h"

#include "assets/nonce.h"
#include "config/white_space.h"

#include <algorithm>

namespace orvelant {

namespace {

// Empty pieces are kept, so "a;;b" gives "a", "" and "b"; text without the separator gives one
// part.
std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    while (true) {
        auto at = text.find(separator);
        parts.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

DirectiveMap directives_of_text(std::string_view policy)
{
    DirectiveMap directives;
    for (auto const& piece : split(policy, ';')) {
        auto directive = trim_white_space(piece);
        if (directive.empty())
            continue;
        auto words = split(directive, ' ');
        // The trimmed directive is not empty, so its first word exists.
        std::string name = std::move(words.front());
        words.erase(words.begin());
        // A repeated directive is ignored, as browsers do.
        directives.try_emplace(std::move(name), std::move(words));
    }
    return directives;
}

}

DirectiveMap directive_map_of(ContentSecurityPolicy const& policy)
{
    if (auto const* text = std::get_if<std::string>(&policy))
        return directives_of_text(*text);
    auto const& map = std::get<std::map<std::string, std::vector<std::string>>>(policy);
    // Map entries carry over unchanged; only their order is lost.
    return DirectiveMap(map.begin(), map.end());
}

std::string policy_text_of(DirectiveMap const& directives)
{
    std::string text;
    for (auto const& [name, sources] : directives) {
        if (!text.empty())
            text += "; ";
        text += name;
        text += ' ';
        for (std::size_t i = 0; i < sources.size(); ++i) {
            if (i != 0)
                text += ' ';
            text += sources[i];
        }
    }
    return text;
}

void replace_nonce_tokens(std::string& html, std::string_view token, DirectiveMap& directives,
    std::string const& directive, std::span<std::string_view const> hashes)
{
    std::vector<std::string> nonces;
    if (!token.empty()) {
        // The search resumes after the inserted nonce, so its digits are never scanned again. An
        // empty token is skipped because it would match at every position.
        for (auto at = html.find(token); at != std::string::npos; at = html.find(token, at)) {
            auto nonce = std::to_string(draw_nonce());
            html.replace(at, token.size(), nonce);
            at += nonce.size();
            nonces.push_back(std::move(nonce));
        }
    }
    if (nonces.empty() && hashes.empty())
        return;

    // operator[] creates the directive when it is absent. With two tokens replaced, the sources
    // end as the old ones, then 'self' unless already present, then 'nonce-A' and 'nonce-B', then
    // the hashes.
    auto& sources = directives[directive];
    if (std::ranges::find(sources, "'self'") == sources.end())
        sources.emplace_back("'self'");
    for (auto const& nonce : nonces)
        sources.push_back("'nonce-" + nonce + "'");
    sources.insert(sources.end(), hashes.begin(), hashes.end());
}

}
