// A resource planet's HUD rings drawn on the test display: the battle ring,
// the resource pulse and the drain markers (old ones go), and nothing in the
// quiet mode while no player unit is near. Leaves planet_hud.png to look at.
#include <gtest/gtest.h>

#include <memory>

#include "GuiGlFixture.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/shell/GameSettings.h"
#include "game/units/Planet.h"
#include "support/TempDir.h"

namespace {

using engine::Point;
// The settings read a conf.cfg of their own.
class PlanetHudGlTest : public gui_test::GuiGlTest {
protected:
    void SetUp() override {
        GuiGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        folder_.write("PLAYERS/conf.cfg", "{}");
        engine::setGameFolder(folder_.path());
        engine::setHeadless(true);
        game::GameSettings::setExitHandler([] { ADD_FAILURE() << "conf.cfg was not usable"; });
    }
    void TearDown() override {
        game::GameSettings::setExitHandler(nullptr);
        engine::setGameFolder("");
        GuiGlTest::TearDown();
    }

    testing_support::TempDir folder_;
};

TEST_F(PlanetHudGlTest, ResourceRingsPulseAndOldMarkersGo) {
    const float savedClock = game::battleClock;
    const float savedZoom = game::zoomLevel;
    const bool savedMode = game::GameSettings::instance().modeFlag;
    // No battle layer: the planet sits at the origin of the draw node.
    auto planet = std::make_unique<game::Planet>(nullptr, 1000, 0.0f, engine::RgbColor{40, 90, 200},
                                                 engine::RgbColor{40, 90, 200}, false, Point(), 1.0f);
    planet->hasResources = true;
    planet->resourceCapacity = 100.0f;
    planet->resourceLeft = 60.0f;
    game::zoomLevel = 0.0095f;
    game::battleClock = 2.25f;  // half a pulse
    planet->hitMarkers.push_back({Point(-15000.0f, 8000.0f), 2.1f, false});
    planet->hitMarkers.push_back({Point(15000.0f, -8000.0f), 1.5f, false});

    engine::DrawNode* node = engine::DrawNode::create();
    node->setPosition(Point(400.0f, 300.0f));
    root_->addChild(node);

    game::GameSettings::instance().modeFlag = true;
    planet->drawHudPass2(node, nullptr);
    EXPECT_EQ(node->vertexCount(), 0u) << "quiet mode draws only with player units near";

    game::GameSettings::instance().modeFlag = false;
    planet->drawHudPass2(node, nullptr);
    EXPECT_GT(node->vertexCount(), 0u);
    ASSERT_EQ(planet->hitMarkers.size(), 1u) << "a marker older than 0.5 s is dropped";
    EXPECT_EQ(planet->hitMarkers[0].at, Point(-15000.0f, 8000.0f));

    drawFrame();
    saveScreenshot("planet_hud");
    // The faint white battle ring at (size + 28000) x zoom to the right.
    const int ringX = 400 + static_cast<int>((1000.0f + 28000.0f) * 0.0095f);
    bool ringLit = false;
    for (int dx = -2; dx <= 2; ++dx) {
        ringLit = ringLit || window_->pixel(ringX + dx, 300).r > 0;
    }
    EXPECT_TRUE(ringLit);

    game::GameSettings::instance().modeFlag = savedMode;
    game::battleClock = savedClock;
    game::zoomLevel = savedZoom;
}

}  // namespace
