#pragma once

#include "platform/scheme.h"

#include <memory>
#include <optional>
#include <vector>

namespace orvelant::headless {

// What became of one custom-scheme request a test sent: the answer, or the error the
// engine would have reported, or still pending.
struct SchemeExchange {
    std::optional<SchemeResponse> response;
    // The web view was gone when the answer came, or it went while the request waited.
    bool failed { false };
    // The core dropped its responder without answering.
    bool unanswered { false };

    bool pending() const { return !response && !failed; }
};

// The requests of one web view that the core left unanswered; failed when it goes.
class PendingExchanges {
public:
    ~PendingExchanges();
    void park(std::shared_ptr<SchemeExchange>);

private:
    std::vector<std::shared_ptr<SchemeExchange>> m_parked;
};

// A responder whose task records into `exchange`, as the real backends finish the
// engine's request.
SchemeResponder make_headless_responder(std::shared_ptr<SchemeExchange> exchange, std::weak_ptr<PendingExchanges> pending);

}
