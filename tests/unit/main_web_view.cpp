#include "main_web_view.h"

#include "headless_checks.h"
#include "startup/application.h"
#include "startup/build_context.h"

#include <gtest/gtest.h>

#include <string>

namespace orvelant::testing_support {

void with_main_web_view(std::function<void(headless::HeadlessPlatform&, headless::HeadlessWebView&, WebViewClient&)> check,
    std::function<void(headless::HeadlessPlatform&)> prepare)
{
    headless::HeadlessPlatform platform;
    if (prepare)
        prepare(platform);
    auto context = build_context(product_context_source(), AssetTable {});
    ASSERT_TRUE(context);
    {
        Application application(ShellBuilder::with_invoke_key(std::string(20, 'k')), std::move(*context), platform);
        platform.loop().add_user_action([&] {
            auto* web_view = platform.web_view_by_label("main");
            ASSERT_NE(web_view, nullptr);
            check(platform, *web_view, web_view->client());
            application.quit();
        });
        ASSERT_TRUE(application.run());
    }
    expect_clean_teardown(platform);
}

}
