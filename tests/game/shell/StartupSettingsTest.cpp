/*
 * Checks the choice of display resolutions and the parsing of start-up scripts on plain values,
 * without opening a window. The resolution functions get their mode lists as arguments, while the
 * script parser is a shared instance whose steps carry over from one call to the next.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/platform/PlatformWindow.h"
#include "game/shell/DisplayResolutions.h"
#include "game/shell/StartupAutomation.h"
#include "support/LogCapture.h"

using namespace game;
using Resolutions = std::vector<std::pair<int32_t, int32_t>>;

// The desktop ratio is 1920/1080, about 1.7778. 1300/731 is about 1.7784 and passes, 1920/1200 is
// 1.6 and does not. 1280 x 720 has the right ratio but is too narrow.
TEST(DisplayResolutionsTest, WideModesOfTheDesktopRatioAreListedOnce) {
    const std::vector<engine::DisplayMode> modes = {
        {2560, 1440, 32, 60}, {2560, 1440, 32, 144},  // the same size at two refresh rates
        {1920, 1080, 24, 60}, {1920, 1200, 32, 60},   // 16:10 is not the desktop's ratio
        {1366, 768, 32, 60},  {1300, 731, 32, 60},    // 1300 is wide enough; 1300/731 is within 0.01
        {1280, 720, 32, 60},  {1920, 1080, 16, 60},
    };
    EXPECT_EQ(displayResolutionsFor(modes, 1920, 1080),
              (Resolutions{{2560, 1440}, {1920, 1080}, {1366, 768}, {1300, 731}}));
    // Only narrow modes, or none of the desktop's ratio: an empty list.
    EXPECT_TRUE(displayResolutionsFor({{1280, 720, 32, 60}, {1024, 768, 32, 60}}, 1280, 720).empty());
    EXPECT_TRUE(displayResolutionsFor({{1920, 1200, 32, 60}}, 1920, 1080).empty());
    // A desktop of 0 x 0 has no usable ratio and must give an empty list.
    EXPECT_TRUE(displayResolutionsFor(modes, 0, 0).empty());
}

TEST(DisplayResolutionsTest, DefaultResolutionPrefersFullHdThenTheWidestThenTheDesktop) {
    // Full HD wins although a wider mode is listed and matches the desktop exactly.
    EXPECT_EQ(chooseDefaultResolution({{2560, 1440}, {1920, 1080}}, 2560, 1440), std::make_pair(1920, 1080));
    EXPECT_EQ(chooseDefaultResolution({{1600, 900}, {2560, 1440}, {2560, 1080}}, 3000, 2000),
              std::make_pair(2560, 1440));  // the first of the widest
    // Nothing wide enough: the desktop's size rather than 0 x 0.
    EXPECT_EQ(chooseDefaultResolution({}, 1280, 720), std::make_pair(1280, 720));
}

TEST(StartupAutomationTest, ScriptsParseIntoStepsOrAreRejectedWhole) {
    StartupAutomation& automation = StartupAutomation::instance();
    ASSERT_TRUE(automation.parse("restart:5,close:30"));
    ASSERT_EQ(automation.steps().size(), 2u);
    EXPECT_EQ(automation.steps()[0].action, StartupAutomation::Action::Restart);
    EXPECT_EQ(automation.steps()[0].frames, 5);
    EXPECT_EQ(automation.steps()[1].action, StartupAutomation::Action::Close);
    EXPECT_EQ(automation.steps()[1].frames, 30);

    testing_support::LogCapture log;
    // The last script begins with a valid step, yet it must not replace anything, because its
    // second step is invalid.
    for (const char* bad : {"close", "close:", "close:0", "close:5x", "open:5", "close:5,restart:-1"}) {
        EXPECT_FALSE(automation.parse(bad)) << bad;
        EXPECT_EQ(automation.steps().size(), 2u) << bad;  // the previous script stays
    }
    EXPECT_TRUE(log.contains("AUTOMATION SCRIPT IGNORED"));
    // An empty script is accepted, unlike the bad ones, and clears the steps.
    ASSERT_TRUE(automation.parse(""));
    EXPECT_TRUE(automation.steps().empty());
}
