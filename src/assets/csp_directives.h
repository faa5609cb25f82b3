#pragma once

#include "config/security_policy.h"

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvelant {

// Directive name → its sources in order. The order of directives is the hash map's
// and carries no meaning.
using DirectiveMap = std::unordered_map<std::string, std::vector<std::string>>;

// A policy text split at ";", each piece trimmed and split at single spaces into the
// directive name and its sources; a policy given as a map is taken as it is.
DirectiveMap directive_map_of(ContentSecurityPolicy const& policy);

// Each directive as its name, a space and its sources joined by spaces; directives
// joined by "; ".
std::string policy_text_of(DirectiveMap const& directives);

// Replaces every occurrence of `token` in `html` by a fresh nonce and, when there was
// one or `hashes` is not empty, extends `directive` with 'self' (once), a 'nonce-…'
// source per replaced token and then `hashes`.
void replace_nonce_tokens(std::string& html, std::string_view token, DirectiveMap& directives,
    std::string const& directive, std::span<std::string_view const> hashes);

}
