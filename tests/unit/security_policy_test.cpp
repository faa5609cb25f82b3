#include "config/security_policy.h"
#include "config/semver.h"

#include <gtest/gtest.h>

namespace orvelant {

TEST(SecurityPolicy, PolicyTextListsSixDirectivesInOrder)
{
    EXPECT_EQ(product_content_security_policy(),
        "default-src 'self' https://app.orvelant.com https://*.orvelant.com https://*.vercel.app https://*.supabase.co "
        "wss://*.supabase.co https://js.stripe.com https://api.stripe.com; img-src 'self' data: https: blob:; "
        "style-src 'self' 'unsafe-inline' https:; script-src 'self' 'unsafe-inline' 'unsafe-eval' https:; "
        "connect-src 'self' https: wss:; frame-src https://js.stripe.com https://hooks.stripe.com");
}

TEST(SecurityPolicy, ProductSwitches)
{
    auto policy = product_security_policy();
    EXPECT_FALSE(policy.freeze_prototype);
    EXPECT_FALSE(policy.modification_forbidden_for("script-src"));
    EXPECT_FALSE(policy.asset_protocol.enabled);
    EXPECT_TRUE(policy.asset_protocol.scope.empty());
    EXPECT_EQ(policy.pattern, IpcPattern::Brownfield);
    EXPECT_TRUE(policy.capabilities.empty());
    EXPECT_FALSE(policy.headers.has_value());
    EXPECT_FALSE(policy.dev_csp.has_value());

    policy.dangerous_disable_asset_csp_modification = std::vector<std::string> { "style-src" };
    EXPECT_TRUE(policy.modification_forbidden_for("style-src"));
    EXPECT_FALSE(policy.modification_forbidden_for("script-src"));
}

TEST(SemanticVersion, ParsesAndRejects)
{
    auto version = parse_semantic_version("0.1.0");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->major, 0u);
    EXPECT_EQ(version->minor, 1u);
    EXPECT_EQ(version->patch, 0u);
    EXPECT_TRUE(version->pre_release.empty());
    EXPECT_TRUE(version->build.empty());
    EXPECT_EQ(version->to_string(), "0.1.0");

    auto full = parse_semantic_version("1.2.3-rc.1+build.5");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->pre_release, "rc.1");
    EXPECT_EQ(full->build, "build.5");
    EXPECT_EQ(full->to_string(), "1.2.3-rc.1+build.5");

    for (auto bad : { "", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.x", "1.2.3-", "1.2.3-01", "1.2.3+", "1..3", "1.2.3-a..b" })
        EXPECT_FALSE(parse_semantic_version(bad)) << bad;
}

}
