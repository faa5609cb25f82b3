#include "bridge/resource_table.h"

namespace orvelant {

namespace {

std::atomic<ResourceId> next_resource_id { 1 };

}

std::string invalid_resource_message(ResourceId id)
{
    return "The resource id " + std::to_string(id) + " is invalid.";
}

ResourceTable::~ResourceTable()
{
    clear();
}

ResourceId ResourceTable::add(std::shared_ptr<Resource> resource)
{
    ResourceId id = next_resource_id.fetch_add(1);
    std::lock_guard lock(m_mutex);
    m_resources.emplace(id, std::move(resource));
    return id;
}

std::shared_ptr<Resource> ResourceTable::get(ResourceId id) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_resources.find(id);
    return it == m_resources.end() ? nullptr : it->second;
}

bool ResourceTable::remove(ResourceId id)
{
    std::shared_ptr<Resource> removed;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_resources.find(id);
        if (it == m_resources.end())
            return false;
        removed = std::move(it->second);
        m_resources.erase(it);
    }
    // Released outside the lock: a resource's destructor may reach other tables.
    return true;
}

void ResourceTable::clear()
{
    std::map<ResourceId, std::shared_ptr<Resource>> released;
    {
        std::lock_guard lock(m_mutex);
        released.swap(m_resources);
    }
}

std::size_t ResourceTable::size() const
{
    std::lock_guard lock(m_mutex);
    return m_resources.size();
}

}
