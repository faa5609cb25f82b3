#include "platform/headless/headless_scheme.h"

namespace orvelant::headless {

namespace {

class HeadlessSchemeTask final : public SchemeTask {
public:
    HeadlessSchemeTask(std::shared_ptr<SchemeExchange> exchange, std::weak_ptr<WebViewLifetime const> web_view)
        : m_exchange(std::move(exchange))
        , m_web_view(std::move(web_view))
    {
    }

    ~HeadlessSchemeTask() override
    {
        if (!m_exchange)
            return;
        m_exchange->unanswered = true;
        m_exchange->failed = true;
    }

    void finish(SchemeResponse response) override
    {
        auto exchange = std::move(m_exchange);
        if (m_web_view.expired())
            exchange->failed = true;
        else
            exchange->response = std::move(response);
    }

private:
    std::shared_ptr<SchemeExchange> m_exchange;
    std::weak_ptr<WebViewLifetime const> m_web_view;
};

}

SchemeResponder make_headless_responder(std::shared_ptr<SchemeExchange> exchange, std::weak_ptr<WebViewLifetime const> web_view)
{
    return SchemeResponder(std::make_unique<HeadlessSchemeTask>(std::move(exchange), std::move(web_view)));
}

}
