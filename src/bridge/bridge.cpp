#include "bridge/bridge.h"

#include "platform/text/utf8_text.h"
#include "bridge/callback_script.h"
#include "bridge/fallback_message.h"
#include "bridge/ipc_request.h"
#include "bridge/ipc_response.h"
#include "bridge/page_scripts.h"
#include "config/command_authority.h"
#include "config/uri_parsing.h"

#include <cstdio>

namespace orvelant {

Bridge::Bridge(BridgeHost& host, std::shared_ptr<LoopPoster> loop, CommandAuthority const& authority, SecurityPolicy const& security, std::string invoke_key, std::string_view os_name)
    : m_host(host)
    , m_loop(std::move(loop))
    , m_security(security)
    , m_invoke_key(std::move(invoke_key))
    , m_os_name(os_name)
    , m_transport_script(render_transport_script(m_invoke_key))
    , m_events(*m_loop, host)
    , m_gate(authority, m_plugins)
{
}

Bridge::~Bridge() = default;

std::vector<std::string> Bridge::page_scripts(PageScriptSettings const& settings) const
{
    return orvelant::page_scripts(settings, m_security, m_os_name, m_transport_script);
}

bool Bridge::invoke_key_matches(std::string_view key) const
{
    // Compared in constant time: how long a refusal takes says nothing about the key.
    if (key.size() != m_invoke_key.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < key.size(); ++i)
        difference |= static_cast<unsigned char>(key[i] ^ m_invoke_key[i]);
    return difference == 0;
}

void Bridge::evaluate(WebViewId id, std::string script)
{
    evaluate_in_page(*m_loop, m_host, id, std::move(script));
}

std::shared_ptr<Channel> Bridge::open_channel(WebViewId id, std::uint32_t callback)
{
    return std::make_shared<Channel>(m_loop, m_host, m_channel_data, id, callback);
}

ReplySink Bridge::scheme_reply_sink(SchemeResponder responder)
{
    // Engine requests are answered on the main thread; the responder is shared only so
    // that the answer can be posted there.
    auto shared = std::make_shared<SchemeResponder>(std::move(responder));
    return ReplySink([loop = m_loop, shared](BridgeReply reply) {
        auto response = std::make_shared<SchemeResponse>(ipc_reply_response(std::move(reply)));
        if (loop->on_main_thread())
            shared->respond(std::move(*response));
        else
            loop->post([shared, response] { shared->respond(std::move(*response)); });
    });
}

ReplySink Bridge::script_reply_sink(WebViewId id, std::uint32_t callback, std::uint32_t error)
{
    return ReplySink([loop = m_loop, &host = m_host, id, callback, error](BridgeReply reply) {
        evaluate_in_page(*loop, host, id, reply_script(reply, callback, error));
    });
}

void Bridge::handle_ipc_request(WebViewId id, SchemeRequest scheme_request, SchemeResponder responder)
{
    if (scheme_request.method == "OPTIONS") {
        responder.respond(ipc_preflight_response());
        return;
    }
    if (scheme_request.method != "POST") {
        responder.respond(ipc_method_not_allowed_response());
        return;
    }
    auto labels = m_host.labels(id);
    if (!labels) {
        responder.respond(ipc_failure_response("failed to acquire webview reference"));
        return;
    }
    auto request = parse_ipc_request(std::move(scheme_request));
    if (!request) {
        responder.respond(ipc_failure_response(std::move(request.error())));
        return;
    }
    if (!invoke_key_matches(request->invoke_key)) {
        // The responder goes unanswered: the backend fails the engine's request now and
        // keeps nothing of it, body included, while no page callback ever runs.
        report_dropped(id);
        return;
    }
    m_gate.dispatch(id, std::move(*labels), std::move(*request), scheme_reply_sink(std::move(responder)));
}

void Bridge::handle_script_message(WebViewId id, std::string_view body, std::string const& page_url)
{
    if (!is_valid_utf8(body) || !is_valid_utf8(page_url))
        return;
    auto labels = m_host.labels(id);
    if (!labels)
        return;
    // The engine always names the document; a URL that does not parse cannot be judged.
    if (!parse_absolute_uri_text(page_url))
        return;
    auto request = parse_fallback_message(body, page_url);
    if (!request) {
        evaluate(id, "console.error(" + dump_json(request.error()) + ")");
        // The page's call still settles when the refused message names its error callback,
        // but only for a sender with the key: no page callback runs for any other.
        if (auto route = refused_message_route(body); route && invoke_key_matches(route->invoke_key))
            evaluate(id, run_callback_with_json(route->error, dump_json(request.error())));
        return;
    }
    if (!invoke_key_matches(request->invoke_key)) {
        report_dropped(id);
        return;
    }
    auto callback = request->callback;
    auto error = request->error;
    m_gate.dispatch(id, std::move(*labels), std::move(*request), script_reply_sink(id, callback, error));
}

void Bridge::report_dropped(WebViewId id)
{
    if (auto line = m_dropped.drop(id, DroppedRequestLines::Clock::now()))
        std::fprintf(stderr, "%s\n", line->c_str());
}

void Bridge::web_view_created(WebViewId id)
{
    m_resources.add_web_view(id);
}

void Bridge::page_committed(WebViewId id, std::string const& web_view_label)
{
    m_resources.release_document(id);
    m_events.forget_web_view(web_view_label);
    m_channel_data.release(id);
}

void Bridge::web_view_gone(WebViewId id, std::string const& web_view_label)
{
    m_events.forget_web_view(web_view_label);
    m_resources.remove_web_view(id);
    m_channel_data.release(id);
    m_dropped.forget(id);
}

}
