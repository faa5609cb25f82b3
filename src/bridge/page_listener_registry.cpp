/*
 * Keeps page listeners grouped by web-view label, then by event name, each group a set of (target,
 * id) entries ordered by Entry's comparison, all behind one mutex. add stores the web view's id
 * beside its label, so emit can later hand both to the deliver callback. remove and
 * remove_web_view prune the map, and emit and has_listener read it under the same lock.
 */
#include "bridge/page_listener_registry.h"

namespace orvelant {

void PageListenerRegistry::add(std::string const& web_view_label, WebViewId web_view, std::string const& event, Entry entry)
{
    std::lock_guard lock(m_mutex);
    // operator[] creates the web view's record on first use; a later add under the same label
    // overwrites the stored WebViewId with the latest one.
    auto& listeners = m_web_views[web_view_label];
    listeners.web_view = web_view;
    listeners.events[event].insert(std::move(entry));
}

void PageListenerRegistry::remove(std::string const& event, ListenerId id)
{
    std::lock_guard lock(m_mutex);
    for (auto& [label, listeners] : m_web_views) {
        auto found = listeners.events.find(event);
        if (found == listeners.events.end())
            continue;
        // Ids are matched only under this event name, so the same id registered under another
        // event stays.
        std::erase_if(found->second, [id](Entry const& entry) { return entry.id == id; });
        // An empty set would still cost its web view a script per emission.
        if (found->second.empty())
            listeners.events.erase(found);
    }
}

void PageListenerRegistry::remove_web_view(std::string const& web_view_label)
{
    std::lock_guard lock(m_mutex);
    if (auto found = m_web_views.find(web_view_label); found != m_web_views.end())
        m_web_views.erase(found);
}

std::expected<void, std::string> PageListenerRegistry::emit(std::string const& event, TargetSelection const& selection, Deliver const& deliver) const
{
    std::lock_guard lock(m_mutex);
    std::vector<ListenerId> ids;
    for (auto const& [label, listeners] : m_web_views) {
        auto found = listeners.events.find(event);
        if (found == listeners.events.end())
            continue;
        // The vector is reused across web views to keep its capacity; it is cleared so each web
        // view is handed only its own selected ids.
        ids.clear();
        for (auto const& entry : found->second) {
            if (entry.target.kind == TargetKind::Any || !selection || selection(entry.target))
                ids.push_back(entry.id);
        }
        // A web view that listens for the name gets its call even when none of its
        // listeners is selected.
        if (auto delivered = deliver(label, listeners.web_view, ids); !delivered)
            return delivered;
    }
    return {};
}

bool PageListenerRegistry::has_listener(std::string const& event, TargetSelection const& selection) const
{
    std::lock_guard lock(m_mutex);
    for (auto const& [label, listeners] : m_web_views) {
        auto found = listeners.events.find(event);
        if (found == listeners.events.end())
            continue;
        for (auto const& entry : found->second) {
            // Unlike emit, an entry of kind Any gets no pass here: if the selection rejects its
            // target, that entry does not count.
            if (!selection || selection(entry.target))
                return true;
        }
    }
    return false;
}

std::size_t PageListenerRegistry::size() const
{
    std::lock_guard lock(m_mutex);
    std::size_t count = 0;
    for (auto const& [label, listeners] : m_web_views) {
        for (auto const& [event, entries] : listeners.events)
            count += entries.size();
    }
    return count;
}

}
