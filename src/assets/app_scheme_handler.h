#pragma once

#include "assets/asset_store.h"
#include "config/app_scheme.h"
#include "platform/scheme.h"

#include <memory>
#include <string>
#include <string_view>

namespace orvelant {

struct SecurityPolicy;

// The request path of an app-scheme URL: the text after "shell://localhost" with the
// query and fragment cut off; empty for a URL that does not begin with that prefix.
std::string_view app_scheme_path(std::string_view url);

// Serves the asset store under shell://localhost for one web view. Holds only
// immutable data, so it answers from any thread without locking.
class AppSchemeHandler {
public:
    AppSchemeHandler(AssetStore store, std::shared_ptr<SecurityPolicy const> policy, std::string window_origin);

    // Exactly one answer for every request: 200 with the file, or 500 "text/plain"
    // with the reason. The method, headers and body of the request do not matter.
    SchemeResponse handle(SchemeRequest const& request) const;

private:
    AssetStore m_store;
    std::shared_ptr<SecurityPolicy const> m_policy;
    std::string m_window_origin;
};

}
