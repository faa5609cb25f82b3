#include "private_display.h"
#include "shell_harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace orvelant::integration {

namespace {

TemporaryHome* temporary_home = nullptr;

}

std::filesystem::path downloads_folder()
{
    return temporary_home->downloads();
}

}

int main(int argc, char** argv)
{
    using namespace orvelant::integration;
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    // Before anything reads them: GLib keeps the user folders it first found.
    TemporaryHome home;
    if (home.root().empty()) {
        std::fprintf(stderr, "no temporary folder for the user's folders\n");
        return 1;
    }
    home.export_environment();
    temporary_home = &home;

    // ORVELANT_TEST_SCREEN ("1366x768") runs the tests on a screen of that size.
    char const* screen = std::getenv("ORVELANT_TEST_SCREEN");
    PrivateDisplay display;
    if (auto started = display.start(std::chrono::seconds(30), screen && *screen ? screen : "1920x1080"); !started) {
        std::fprintf(stderr, "%s\n", started.error().c_str());
        return 1;
    }
    // Without compositing the first paint comes at once instead of up to a second late.
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);

    int status = RUN_ALL_TESTS();
    display.stop();
    temporary_home = nullptr;
    return status;
}
