/*
 * Serves app-scheme requests from the embedded asset store. The URL is cut to its path, and
 * resolve_asset turns that path into bytes, a MIME type and optional policy text under the shared
 * security policy. handle wraps the outcome in a response that always names the window's origin as
 * the allowed CORS origin.
 */
#include "assets/app_scheme_handler.h"

#include "assets/resolve_asset.h"
#include "config/security_policy.h"

namespace orvelant {

std::string_view app_scheme_path(std::string_view url)
{
    url = url.substr(0, url.find_first_of("?#"));
    if (!url.starts_with(app_scheme_prefix))
        return {};
    return url.substr(app_scheme_prefix.size());
}

AppSchemeHandler::AppSchemeHandler(AssetStore store, std::shared_ptr<SecurityPolicy const> policy, std::string window_origin)
    : m_store(std::move(store))
    , m_policy(std::move(policy))
    , m_window_origin(std::move(window_origin))
{
}

SchemeResponse AppSchemeHandler::handle(SchemeRequest const& request) const
{
    auto asset = resolve_asset(m_store, *m_policy, app_scheme_path(request.url));
    if (!asset) {
        // A failure answer is built afresh: the configured extra headers are not added.
        return { 500, { { "Content-Type", "text/plain" }, { "Access-Control-Allow-Origin", m_window_origin } }, asset.error().text() };
    }

    // Configured headers come first, then origin, type and policy are appended; when no headers
    // are configured the list starts empty.
    SchemeResponse response { 200, m_policy->headers.value_or(HeaderList {}), std::move(asset->bytes) };
    response.headers.emplace_back("Access-Control-Allow-Origin", m_window_origin);
    response.headers.emplace_back("Content-Type", std::move(asset->mime_type));
    if (asset->csp)
        response.headers.emplace_back("Content-Security-Policy", std::move(*asset->csp));
    return response;
}

}
