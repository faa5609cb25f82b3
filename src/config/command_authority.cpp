#include "config/command_authority.h"

#include <algorithm>
#include <fnmatch.h>

namespace orvelant {

namespace {

// A local grant never serves a remote page, nor a remote grant a local one. No grant of
// this build is remote; until one is, a remote grant matches only the URL its pattern
// spells out verbatim, which errs on the side of refusing.
bool context_matches(GrantContext const& context, CallerOrigin const& origin)
{
    if (std::holds_alternative<LocalContext>(context))
        return std::holds_alternative<LocalOrigin>(origin);
    auto const* remote = std::get_if<RemoteOrigin>(&origin);
    return remote && std::get<RemoteContext>(context).url_pattern == remote->url;
}

bool any_pattern_matches(std::vector<std::string> const& patterns, std::string const& label)
{
    return std::ranges::any_of(patterns, [&](std::string const& pattern) {
        return fnmatch(pattern.c_str(), label.c_str(), 0) == 0;
    });
}

}

CommandAuthority::CommandAuthority(ResolvedCommandTable table)
    : m_table(std::move(table))
{
}

std::optional<std::vector<CommandGrant>> CommandAuthority::check_access(std::string_view command,
    std::string_view window_label, std::string_view webview_label, CallerOrigin const& origin) const
{
    // fnmatch reads terminated strings; the copies are made before the lock is taken.
    std::string const window(window_label);
    std::string const webview(webview_label);

    std::lock_guard lock(m_lock);
    if (auto denied = m_table.denied.find(command); denied != m_table.denied.end()) {
        if (std::ranges::any_of(denied->second, [&](auto const& grant) { return context_matches(grant.context, origin); }))
            return std::nullopt;
    }
    auto allowed = m_table.allowed.find(command);
    if (allowed == m_table.allowed.end())
        return std::nullopt;
    std::vector<CommandGrant> kept;
    for (auto const& grant : allowed->second) {
        if (context_matches(grant.context, origin)
            && (any_pattern_matches(grant.webviews, webview) || any_pattern_matches(grant.windows, window)))
            kept.push_back(grant);
    }
    if (kept.empty())
        return std::nullopt;
    return kept;
}

bool CommandAuthority::application_acl() const
{
    std::lock_guard lock(m_lock);
    return m_table.application_acl;
}

}
