#pragma once

#include <string>

namespace orvelant {

// Why the engine could not load a page, in the words the shell's decisions need.
enum class LoadErrorKind {
    // The system has no route to any network.
    Offline,
    HostNotFound,
    Refused,
    Reset,
    TimedOut,
    // The host is known but cannot be reached (no route to it, a proxy that failed).
    Unreachable,
    // The server's certificate was refused.
    Tls,
    // Stopped on purpose: by a newer load, by the user, or turned into a download.
    Cancelled,
    Other,
};

// A main-frame load that failed.
struct LoadFailure {
    std::string url;
    // Whether the failed load had already replaced the document when it failed.
    bool committed { false };
    LoadErrorKind kind { LoadErrorKind::Other };
    // The engine's own text, for people.
    std::string message;
    // What the system's network monitor said at the time.
    bool network_available { true };
};

}
