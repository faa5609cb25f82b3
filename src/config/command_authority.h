#pragma once

#include "config/caller_origin.h"
#include "config/command_table.h"

#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace orvelant {

// Decides whether a page may call a command. Built once from the resolved table and
// never changed; the lock is the one the dispatch gate holds for the lookup alone.
class CommandAuthority {
public:
    explicit CommandAuthority(ResolvedCommandTable table);

    // The grants under which the page may call the command, copied out of the table so
    // they can travel with the request; nothing when it may not. Never an empty list.
    // The identifier is compared byte for byte, a deny outranks every allow, and labels
    // are matched whole and case-sensitively against the grants' glob patterns.
    std::optional<std::vector<CommandGrant>> check_access(std::string_view command, std::string_view window_label,
        std::string_view webview_label, CallerOrigin const& origin) const;

    // Whether a local page's application commands are checked too.
    bool application_acl() const;

private:
    mutable std::mutex m_lock;
    ResolvedCommandTable m_table;
};

}
