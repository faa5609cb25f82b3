#pragma once

#include <string>

namespace orvelant {

// A request to navigate somewhere, as the engine describes it.
struct NavigationAction {
    std::string url;
    // The engine flags the action as a download (a link with a download attribute).
    bool download_requested { false };
    // The user started it (a click, a key), not a page's script on its own.
    bool user_gesture { false };
};

}
