#include "startup/build_context.h"

#include <gtest/gtest.h>

namespace orvelant {

TEST(BuildContext, IdentityVersionIsThePackageVersion)
{
    for (char const* version : { "0.1.0", "2.3.4", "1.0.0-rc.1+build.7", "10.20.30" }) {
        ContextSource source = product_context_source();
        source.package_version = version;
        auto context = build_context(source, AssetTable {});
        ASSERT_TRUE(context) << version << ": " << context.error();
        EXPECT_EQ(context->identity.version, context->package.version.to_string()) << version;
        EXPECT_EQ(context->identity.version, version);
    }
}

}
