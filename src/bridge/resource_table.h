#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace orvelant {

// An object a page made through a command (an image, a menu).
class Resource {
public:
    virtual ~Resource() = default;
};

using ResourceId = std::uint32_t;

// "The resource id {} is invalid."
std::string invalid_resource_message(ResourceId);

// The resources one owner (a web view, a window, the application) holds, by id. Ids come
// from one process-wide counter, so an id names one object whichever table holds it.
// Any thread.
class ResourceTable {
public:
    ~ResourceTable();

    ResourceId add(std::shared_ptr<Resource>);
    std::shared_ptr<Resource> get(ResourceId) const;
    // The resource as `T`, or nothing when the id is unknown or names another kind.
    template<typename T>
    std::shared_ptr<T> get_as(ResourceId id) const { return std::dynamic_pointer_cast<T>(get(id)); }
    // False when the table does not hold `id`.
    bool remove(ResourceId);
    // Releases every resource: the owner is going.
    void clear();
    std::size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::map<ResourceId, std::shared_ptr<Resource>> m_resources;
};

}
