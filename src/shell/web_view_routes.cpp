#include "shell/web_view_routes.h"

namespace orvelant {

std::vector<std::string> WebViewRoutes::scheme_names() const
{
    std::vector<std::string> names;
    for (auto const& [name, route] : schemes)
        names.push_back(name);
    return names;
}

WebViewRoutes::SchemeRoute const* WebViewRoutes::scheme(std::string_view name) const
{
    for (auto const& [each, route] : schemes) {
        if (each == name)
            return &route;
    }
    return nullptr;
}

}
