#include "bridge/plugin_registry.h"

#include <algorithm>

namespace orvelant {

bool PluginRegistry::add(Plugin plugin)
{
    std::lock_guard lock(m_mutex);
    if (std::ranges::any_of(m_plugins, [&](auto const& each) { return each->name == plugin.name; }))
        return false;
    m_plugins.push_back(std::make_shared<Plugin const>(std::move(plugin)));
    return true;
}

std::shared_ptr<Plugin const> PluginRegistry::find(std::string_view name) const
{
    std::lock_guard lock(m_mutex);
    auto it = std::ranges::find_if(m_plugins, [&](auto const& each) { return each->name == name; });
    return it == m_plugins.end() ? nullptr : *it;
}

}
