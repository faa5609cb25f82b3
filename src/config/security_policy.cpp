/*
 * Builds the product's content-security policy text from the host constants, and answers whether a
 * directive's policy may be modified. product_directives lists directives and their sources in a
 * fixed order; product_content_security_policy joins them into one text, and
 * product_security_policy stores that text as the policy's csp, leaving every other field at its
 * default.
 */
#include "config/security_policy.h"

#include "config/product_hosts.h"

#include <algorithm>

namespace orvelant {

bool SecurityPolicy::modification_forbidden_for(std::string const& directive) const
{
    // A bool applies to every directive: true forbids all of them, false none.
    if (auto const* all = std::get_if<bool>(&dangerous_disable_asset_csp_modification))
        return *all;
    auto const& listed = std::get<std::vector<std::string>>(dangerous_disable_asset_csp_modification);
    // The directive must match a listed name exactly.
    return std::ranges::find(listed, directive) != listed.end();
}

namespace {

struct Directive {
    char const* name;
    std::vector<std::string> sources;
};

std::vector<Directive> product_directives()
{
    using namespace product_hosts;
    return {
        { "default-src",
            { "'self'", web_origin, "https://*." + std::string(domain), "https://*." + std::string(static_hosting_domain),
                "https://*." + std::string(database_domain), "wss://*." + std::string(database_domain),
                "https://" + std::string(payments_script_host), "https://" + std::string(payments_api_host) } },
        { "img-src", { "'self'", "data:", "https:", "blob:" } },
        { "style-src", { "'self'", "'unsafe-inline'", "https:" } },
        { "script-src", { "'self'", "'unsafe-inline'", "'unsafe-eval'", "https:" } },
        { "connect-src", { "'self'", "https:", "wss:" } },
        { "frame-src", { "https://" + std::string(payments_script_host), "https://" + std::string(payments_hooks_host) } },
    };
}

}

std::string product_content_security_policy()
{
    std::string text;
    for (auto const& directive : product_directives()) {
        // "; " goes only between directives, giving "default-src 'self' ...; img-src 'self' data:
        // https: blob:; ...".
        if (!text.empty())
            text += "; ";
        text += directive.name;
        for (auto const& source : directive.sources)
            text += " " + source;
    }
    return text;
}

SecurityPolicy product_security_policy()
{
    SecurityPolicy policy;
    policy.csp = product_content_security_policy();
    return policy;
}

}
