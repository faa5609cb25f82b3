#include "startup/build_context.h"
#include "platform/headless/headless_platform.h"
#include "startup/application.h"

#include <gtest/gtest.h>

namespace orvelant {

// The backend learns how desktops know the application before it makes any window, and
// the main window's store keeps data and caches in the user's two folders.
TEST(DesktopIdentity, TheBackendHasTheIdentityBeforeTheFirstWindowAndTheStoreUsesBothUserFolders)
{
    auto context = build_context(product_context_source(), AssetTable {});
    ASSERT_TRUE(context) << context.error();
    auto const* icon = context->default_window_icon.data();
    headless::HeadlessPlatform platform;
    platform.set_user_data_dir("/home/ana/.local/share");
    platform.set_user_cache_dir("/home/ana/.cache");
    Application application(ShellBuilder::with_invoke_key(std::string(20, 'k')), std::move(*context), platform, {});
    platform.loop().add_user_action([&] {
        auto* web_view = platform.web_view_by_label("main");
        ASSERT_NE(web_view, nullptr);
        EXPECT_EQ(web_view->options().data_store.directory, "/home/ana/.local/share/com.orvelant.app");
        EXPECT_EQ(web_view->options().data_store.cache_directory, "/home/ana/.cache/com.orvelant.app");
        application.quit();
    });
    auto status = application.run();
    ASSERT_TRUE(status);

    auto const& identity = platform.identity_at_first_window();
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->program_name, "com.orvelant.app");
    EXPECT_EQ(identity->display_name, "Orvelant");
    EXPECT_EQ(identity->icon_side, 32u);
    EXPECT_EQ(identity->icon_rgba.size(), 32u * 32u * 4u);
    EXPECT_EQ(identity->icon_rgba.data(), icon);
}

}
