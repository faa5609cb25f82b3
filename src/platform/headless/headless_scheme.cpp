#include "platform/headless/headless_scheme.h"

namespace orvelant::headless {

namespace {

class HeadlessSchemeTask final : public SchemeTask {
public:
    HeadlessSchemeTask(std::shared_ptr<SchemeExchange> exchange, std::weak_ptr<PendingExchanges> pending)
        : m_exchange(std::move(exchange))
        , m_pending(std::move(pending))
    {
    }

    ~HeadlessSchemeTask() override
    {
        if (!m_exchange)
            return;
        m_exchange->unanswered = true;
        if (auto pending = m_pending.lock())
            pending->park(std::move(m_exchange));
        else
            m_exchange->failed = true;
    }

    void finish(SchemeResponse response) override
    {
        auto exchange = std::move(m_exchange);
        if (m_pending.expired())
            exchange->failed = true;
        else
            exchange->response = std::move(response);
    }

private:
    std::shared_ptr<SchemeExchange> m_exchange;
    std::weak_ptr<PendingExchanges> m_pending;
};

}

PendingExchanges::~PendingExchanges()
{
    for (auto& exchange : m_parked)
        exchange->failed = true;
}

void PendingExchanges::park(std::shared_ptr<SchemeExchange> exchange)
{
    m_parked.push_back(std::move(exchange));
}

SchemeResponder make_headless_responder(std::shared_ptr<SchemeExchange> exchange, std::weak_ptr<PendingExchanges> pending)
{
    return SchemeResponder(std::make_unique<HeadlessSchemeTask>(std::move(exchange), std::move(pending)));
}

}
