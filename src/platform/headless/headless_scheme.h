#pragma once

#include "platform/scheme.h"

#include <memory>
#include <optional>

namespace orvelant::headless {

// What became of one custom-scheme request a test sent: the answer, or the error the
// engine would have reported, or still pending.
struct SchemeExchange {
    std::optional<SchemeResponse> response;
    // The request failed: the web view was gone when the answer came, or the core dropped
    // its responder without answering.
    bool failed { false };
    // The core dropped its responder without answering.
    bool unanswered { false };

    bool pending() const { return !response && !failed; }
};

// Alive exactly as long as its web view: an answer that comes later fails its request.
struct WebViewLifetime { };

// A responder whose task records into `exchange`, as the real backends finish the
// engine's request: a responder dropped unanswered fails it at once, and the task keeps
// nothing once it is done.
SchemeResponder make_headless_responder(std::shared_ptr<SchemeExchange> exchange, std::weak_ptr<WebViewLifetime const> web_view);

}
