#include <gtest/gtest.h>

#include "engine/platform/PlatformWindow.h"

using namespace engine;

TEST(WindowTest, OpensACompatibilityContextAndListsDisplayModes) {
    if (!initVideo()) {
        GTEST_SKIP() << "no display";
    }
    PlatformWindow window;
    ASSERT_TRUE(window.create("Tessary", 640, 360, false));
    EXPECT_TRUE(window.hasGlContext());
    EXPECT_NE(window.glVersion().find("Compatibility"), std::string::npos) << window.glVersion();
    int width = 0, height = 0;
    window.clientSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
    window.swapBuffers();

    EXPECT_FALSE(listDisplayModes().empty());
    Rect desktop = desktopBounds();
    EXPECT_GE(desktop.size.width, 640);
    window.destroy();
    EXPECT_FALSE(window.exists());
}
