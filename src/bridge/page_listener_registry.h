#pragma once

#include "bridge/bridge_host.h"
#include "bridge/listener_target.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvelant {

using ListenerId = std::uint32_t;

// The page listeners of every web view: web-view label → event name → (target, id).
// One lock guards it, held for the whole of an emission's pass over the web views. Any
// thread.
class PageListenerRegistry {
public:
    struct Entry {
        ListenerTarget target;
        ListenerId id;
        auto operator<=>(Entry const&) const = default;
    };

    // Hands one emission's script to a web view: its label, its id and the listener ids
    // selected there. An error ends the emission.
    using Deliver = std::function<std::expected<void, std::string>(std::string const& label, WebViewId, std::vector<ListenerId> const& ids)>;

    void add(std::string const& web_view_label, WebViewId, std::string const& event, Entry);
    // Removes every entry with `id` under `event`, in every web view.
    void remove(std::string const& event, ListenerId id);
    // Forgets a web view that has gone, with all its listeners.
    void remove_web_view(std::string const& web_view_label);

    // For each web view holding listeners for `event`: the ids of those of kind Any and of
    // those `selection` accepts (all, without a selection), handed to `deliver` under the
    // lock. Web views without listeners for the name cost nothing.
    std::expected<void, std::string> emit(std::string const& event, TargetSelection const& selection, Deliver const& deliver) const;

    // Whether any web view holds a listener for `event` whose target `selection` accepts.
    bool has_listener(std::string const& event, TargetSelection const& selection) const;

    // How many entries there are in all (for tests).
    std::size_t size() const;

private:
    struct WebViewListeners {
        WebViewId web_view { 0 };
        std::map<std::string, std::set<Entry>, std::less<>> events;
    };

    mutable std::mutex m_mutex;
    std::map<std::string, WebViewListeners, std::less<>> m_web_views;
};

}
