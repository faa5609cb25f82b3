#pragma once

#include "platform/load_failure.h"

#include <optional>
#include <string_view>

namespace orvelant {

// What the shell's own page says went wrong.
enum class FailurePageCase {
    Offline,
    Unreachable,
    Insecure,
    // The page's web process died again and again.
    Crashed,
};

// Whether a failed main-frame load gets the shell's page instead of the engine's text:
// only a load of the window's start origin that found the window with nothing to show
// (`window_shows_page` false: nothing committed yet, or its document died with its
// process) and that committed nothing itself. Any other failure keeps the page the user
// is working in; a cancelled load is no failure at all.
std::optional<FailurePageCase> failure_page_case(
    LoadFailure const&, std::string_view start_url, bool window_shows_page);

}
