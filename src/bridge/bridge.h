#pragma once

#include "bridge/bridge_host.h"
#include "bridge/channel.h"
#include "bridge/channel_data_queue.h"
#include "bridge/dispatch_gate.h"
#include "bridge/dropped_request_lines.h"
#include "bridge/event_channel.h"
#include "bridge/page_resources.h"
#include "bridge/plugin_registry.h"
#include "bridge/task_runtime.h"
#include "platform/scheme.h"

#include <memory>
#include <string>
#include <vector>

namespace orvelant {

class CommandAuthority;
struct SecurityPolicy;
struct PageScriptSettings;

// The page bridge behind one entry: the invoke scheme and the script-message route in,
// the invoke key check, the dispatch gate, the plugins and the channels. Requests come in
// on the main thread; replies may come from any thread.
class Bridge {
public:
    // `loop`: how replies, scripts and asynchronous commands reach the main thread, shared
    // with whatever answers after the bridge has gone.
    Bridge(BridgeHost&, std::shared_ptr<LoopPoster> loop, CommandAuthority const&, SecurityPolicy const&, std::string invoke_key, std::string_view os_name);
    ~Bridge();

    // The scripts every new document of a web view gets, in order.
    std::vector<std::string> page_scripts(PageScriptSettings const&) const;

    // A request to the invoke scheme from web view `id`: exactly one answer through
    // `responder`, except for a wrong invoke key, which gets none.
    void handle_ipc_request(WebViewId, SchemeRequest, SchemeResponder);
    // A message posted to the script-message handler by web view `id`'s page.
    void handle_script_message(WebViewId, std::string_view body, std::string const& page_url);

    // Main thread. Web view `id` exists from now on.
    void web_view_created(WebViewId);
    // Main thread. A new document committed in web view `id` (labelled `web_view_label`):
    // what the bridge kept for the last one (its objects, listeners, channel data not yet
    // fetched) goes, so that nothing of a page outlives it and no later page can reach it.
    void page_committed(WebViewId, std::string const& web_view_label);
    // Main thread. Web view `id` (labelled `web_view_label`) has gone with its page: what
    // the bridge kept for it goes.
    void web_view_gone(WebViewId, std::string const& web_view_label);

    PluginRegistry& plugins() { return m_plugins; }
    ChannelDataQueue& channel_data() { return m_channel_data; }
    // Any thread. A channel to callback `callback` of web view `id`'s page.
    std::shared_ptr<Channel> open_channel(WebViewId id, std::uint32_t callback);
    EventChannel& events() { return m_events; }
    // What pages made through commands, by owner.
    PageResources& resources() { return m_resources; }
    // Where asynchronous commands run.
    TaskRuntime& runtime() { return m_runtime; }
    BridgeHost& host() { return m_host; }
    std::shared_ptr<LoopPoster> const& loop() const { return m_loop; }

    // Any thread: runs `script` in web view `id`, forwarded to the main thread.
    void evaluate(WebViewId, std::string script);

private:
    bool invoke_key_matches(std::string_view key) const;
    ReplySink scheme_reply_sink(SchemeResponder);
    ReplySink script_reply_sink(WebViewId, std::uint32_t callback, std::uint32_t error);
    // A request of web view `id` with a wrong invoke key was dropped: one line on standard
    // error, at most once a second per web view.
    void report_dropped(WebViewId);

    BridgeHost& m_host;
    std::shared_ptr<LoopPoster> m_loop;
    SecurityPolicy const& m_security;
    std::string m_invoke_key;
    std::string m_os_name;
    std::string m_transport_script;
    PluginRegistry m_plugins;
    ChannelDataQueue m_channel_data;
    EventChannel m_events;
    PageResources m_resources;
    DispatchGate m_gate;
    // Main thread.
    DroppedRequestLines m_dropped;
    // Last, so that it is joined first: no worker outlives what it may use.
    TaskRuntime m_runtime;
};

}
