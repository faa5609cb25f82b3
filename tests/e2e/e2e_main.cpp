#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Without compositing the first paint comes at once instead of up to a second late.
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
