#include "bridge/page_resources.h"

namespace orvelant {

PageResources::PageResources() = default;

PageResources::~PageResources() = default;

void PageResources::add_web_view(WindowId id)
{
    m_web_views.try_emplace(id, std::make_unique<Tables>());
}

void PageResources::release_document(WindowId id)
{
    // Released now, not at exit: a page that reloads would otherwise pile up its objects,
    // and the next document could address them by id. A menu installed as the
    // application's or a window's menu stays, held by its installation rather than by
    // this table.
    if (auto it = m_web_views.find(id); it != m_web_views.end())
        it->second->web_view.clear();
}

void PageResources::remove_web_view(WindowId id)
{
    auto it = m_web_views.find(id);
    if (it == m_web_views.end())
        return;
    // Out of the map before a resource's destructor can reach it.
    auto gone = std::move(it->second);
    m_web_views.erase(it);
}

ResourceTable* PageResources::table(ResourceOwner owner, WindowId id)
{
    if (owner == ResourceOwner::Application)
        return &m_application;
    auto it = m_web_views.find(id);
    if (it == m_web_views.end())
        return nullptr;
    return owner == ResourceOwner::Window ? &it->second->window : &it->second->web_view;
}

}
