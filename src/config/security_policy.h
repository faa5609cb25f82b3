#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orvelant {

// A content-security policy, either as one policy text or as directive → sources.
using ContentSecurityPolicy = std::variant<std::string, std::map<std::string, std::vector<std::string>>>;

// Whether the shell may add nonces and hashes to the policy of the HTML it serves:
// `true` forbids it for every directive, a list forbids it for those directives.
using ForbidPolicyModification = std::variant<bool, std::vector<std::string>>;

struct AssetProtocol {
    bool enabled { false };
    std::vector<std::string> scope;
};

enum class IpcPattern {
    Brownfield,
    Isolation,
};

struct SecurityPolicy {
    std::optional<ContentSecurityPolicy> csp;
    std::optional<ContentSecurityPolicy> dev_csp;
    bool freeze_prototype { false };
    ForbidPolicyModification dangerous_disable_asset_csp_modification { false };
    AssetProtocol asset_protocol;
    IpcPattern pattern { IpcPattern::Brownfield };
    std::optional<std::string> isolation_dir;
    std::vector<std::string> capabilities;
    std::optional<std::vector<std::pair<std::string, std::string>>> headers;

    bool modification_forbidden_for(std::string const& directive) const;
};

// The policy that pages from the shell's own origin run under: the product's
// hosts and the outside services its web application uses.
std::string product_content_security_policy();
SecurityPolicy product_security_policy();

}
