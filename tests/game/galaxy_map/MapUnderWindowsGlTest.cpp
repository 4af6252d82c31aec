// The menu scene's target under the galaxy map. At rest the map draws the
// menu's clouds and stars under its own picture, so the scene's target holds
// only its opaque black clear: the frame is cleared in place of the target's
// copy. The frames are compared with the copy's (sceneBareTargetCopied), the
// map alone, with its in-game menu and with its save panel in front, at 60
// and at 5 frames a second; where the target holds more (the clouds drawn
// into it, another window fading in over the map) it is still copied.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GalaxyMapGlFixture.h"
#include "engine/platform/KeyCodes.h"
#include "game/gui/AAScene.h"
#include "game/gui/GuiWidget.h"
#include "game/menus/BackgroundLayer.h"
#include "support/PixelDifference.h"

namespace {

using galaxy_test::GalaxyMapScreenshotTest;
using game::GalaxyViewWindow;

// The in-game menu's "save" button.
constexpr int saveButtonTag = 145;

class MapUnderWindowsGlTest : public GalaxyMapScreenshotTest {
protected:
    void TearDown() override {
        game::sceneBareTargetCopied = false;
        game::mapBackdropDrawnUnder = true;
        game::mapDrawnIntoLayerTexture = true;
        GalaxyMapScreenshotTest::TearDown();
    }

    // The frame drawn with the bare target copied or cleared in its place.
    std::vector<testing_support::Rgba8> frame(bool copied) {
        game::sceneBareTargetCopied = copied;
        drawFrame();
        game::sceneBareTargetCopied = false;
        return window_->pixels();
    }
};

}  // namespace

TEST_F(MapUnderWindowsGlTest, ABareTargetIsClearedInPlaceOfItsCopyWithTheSamePixels) {
    struct Case {
        const char* moment;
        float frameSeconds;
        std::function<void(GalaxyViewWindow&)> prepare;
        bool bare;
    };
    const auto openMenu = [](GalaxyViewWindow& map) {
        map.onKeyDown(engine::KeyEscape);
        map.onKeyUp(engine::KeyEscape);
    };
    const std::vector<Case> cases = {
        {"the map alone, 60 frames a second", 1.0f / 60.0f, nullptr, true},
        {"the map alone, 5 frames a second", 0.2f, nullptr, true},
        {"the in-game menu, 60 frames a second", 1.0f / 60.0f, openMenu, true},
        {"the in-game menu, 5 frames a second", 0.2f, openMenu, true},
        {"the save panel, 60 frames a second", 1.0f / 60.0f,
         [&](GalaxyViewWindow& map) {
             openMenu(map);
             map.widgetEvent(saveButtonTag, game::GuiEventReleased, nullptr);
         },
         true},
        {"the clouds drawn into the target", 1.0f / 60.0f,
         [](GalaxyViewWindow&) { game::mapBackdropDrawnUnder = false; }, false},
        {"the main menu fading in over the map", 1.0f / 60.0f,
         [&](GalaxyViewWindow&) { game::showMenuWindow(scene_, game::MenuWindowMainMenu, 0.75f); }, false},
    };
    // Each frame is shown twice with no update between, which the game never
    // does: the map's frame is kept in its own texture for the second.
    game::mapDrawnIntoLayerTexture = false;
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    // The menu's clouds as the game shows them: the map draws them under
    // its picture at rest.
    scene_->getBackgroundLayer()->cloudsEnabled = true;
    run(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        if (c.prepare) {
            c.prepare(*map);
        }
        // Past the panels' slides (a window's fade caught half-way).
        run(c.bare ? 1.5f : 0.3f, c.frameSeconds);
        const std::vector<testing_support::Rgba8> copied = frame(true);
        EXPECT_FALSE(scene_->clearedForBareTargetLastShow());
        const std::vector<testing_support::Rgba8> cleared = frame(false);
        EXPECT_EQ(scene_->clearedForBareTargetLastShow(), c.bare);
        EXPECT_EQ(scene_->targetHoldsOnlyItsClear(), c.bare);
        ASSERT_EQ(copied.size(), cleared.size());
        EXPECT_GT(testing_support::pixelsApartBy(copied, std::vector<testing_support::Rgba8>(copied.size()), 60),
                  200000u)
            << "the frame shows the map";
        EXPECT_EQ(testing_support::largestChannelDifference(copied, cleared), 0);
        if (c.prepare) {
            // Back to the map at rest for the next case.
            game::mapBackdropDrawnUnder = true;
            if (scene_->getCurrentWindow() != map) {
                game::showMenuWindow(scene_, game::MenuWindowGalaxyMap, 0.75f);
            } else if (map->inGameMenuOpen) {
                openMenu(*map);
            }
            run(1.5f, c.frameSeconds);
        }
    }
}
