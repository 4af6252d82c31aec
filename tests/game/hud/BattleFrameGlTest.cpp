// The battle frame drawn the cheap way is the picture of the full passes: the
// battle with its HUD started, the flagship selected (its ring on the
// selection canvas), the planets' orbits on the overlay canvas and their
// resource rings, the queen's range rings, the panels where their slides
// end. One frame is drawn with every cut, one the old way: the canvases over
// the whole screen, the ring fills kept, the scene through its target and
// window pass. With the effects off and with all of them on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "EffectsBattleGl.h"
#include "HudBattleGl.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SpaceShip.h"
#include "game/hud/BattleEffectLayers.h"
#include "game/hud/EffectTargets.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/ShipPowerPanel.h"
#include "engine/render/Sprite.h"
#include "game/shell/GameSettings.h"
#include "support/PixelDifference.h"

using gui_test::Rgba8;

namespace {

using engine::Point;

struct FrameCase {
    const char* name;
    hud_test::EffectSwitches switches;
};

class BattleFrameGlTest : public hud_test::EffectsBattleGlTest, public ::testing::WithParamInterface<FrameCase> {
protected:
    BattleFrameGlTest() {
        windowWidth = 1920;
        windowHeight = 1080;
    }
    void SetUp() override {
        EffectsBattleGlTest::SetUp();
        if (!IsSkipped()) {
            game::registerBattleHud();
        }
    }
    void TearDown() override {
        oldWay(false);
        engine::resetTickCountSource();
        EffectsBattleGlTest::TearDown();
    }

    // Every switch that brings back the old drawing.
    void oldWay(bool on) {
        game::effectBoxesCoverScreen = on;
        engine::DrawNode::drawClearFills = on;
        if (auto* scene = dynamic_cast<game::GameScene*>(scene_)) {
            scene->setDrawnStraightWhenStill(!on);
        }
    }

    // The HUD's shapes and canvases and the effects' passes made again for
    // the same moment of the battle, then the scene drawn.
    std::vector<Rgba8> frame(game::GameLayer& layer, game::GameHUDLayer& hud, bool old) {
        oldWay(old);
        hud.updateHud(0.0f);
        // The power panel's core turns a step with every update.
        for (engine::Sprite* turning : {hud.powerPanel->coreOuter, hud.powerPanel->coreInner, hud.powerPanel->flowDot}) {
            if (turning != nullptr) {
                turning->setRotation(0.0f);
            }
        }
        game::BattleEffectLayers* effects = effectsOf(layer);
        effects->updateEffects(0.0f);
        if (game::GameSettings::instance().renderGlow) {
            effects->renderGlow();
        }
        return draw(scene_);
    }

    static float boxArea(const game::BoxClipNode* clip) {
        const float* box = clip->box();
        return clip->isBoxEmpty() ? 0.0f : (box[2] - box[0]) * (box[3] - box[1]);
    }
};

}  // namespace

TEST_P(BattleFrameGlTest, TheCutFrameIsThePictureOfTheFullPasses) {
    useSwitches(GetParam().switches);
    game::GameLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    auto* hud = dynamic_cast<game::GameHUDLayer*>(layer->hud);
    ASSERT_NE(hud, nullptr);
    const Point fleet = planetAt + Point(-9000.0f, -5000.0f);
    placeFleet(*layer, fleet);
    spawnSwarm(60, fleet + Point(9000.0f, 2500.0f), 3000.0f);
    for (game::AIObject* ship : game::objectPool->enemyShips) {
        ship->aliveTime = 1.5f;
    }
    layer->onKeyDown(engine::KeyEnter);
    runTicks(*layer, 1);
    layer->onKeyUp(engine::KeyEnter);
    // Past the placement zone's fade (a second).
    runTicks(*layer, 130);
    hud_test::panelsAtRest(*hud);
    auto* flagship = dynamic_cast<game::SpaceShip*>(game::getMotherShip());
    ASSERT_NE(flagship, nullptr);
    hud->selectShip(flagship);
    // As the frame benchmark sees the battle: the fleet in the middle, the
    // swarm to its right.
    layer->setScale(0.06f);
    layer->centerViewOn(fleet + Point(4000.0f, 1000.0f));
    runTicks(*layer, 10);

    // Held still: both frames show one moment of the battle and of the
    // wall clock.
    game::BattleState = game::battleStateFrozen;
    engine::setTickCountSource([] { return 5000u; });
    const std::vector<Rgba8> cut = frame(*layer, *hud, false);
    auto* scene = dynamic_cast<game::GameScene*>(scene_);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->drawsStraight()) << "no wave moves a pixel";
    // The selection ring's canvas shows only about the ring.
    ASSERT_NE(hud->selectionClip, nullptr);
    EXPECT_GT(boxArea(hud->selectionClip), 0.0f);
    EXPECT_LT(boxArea(hud->selectionClip), 0.1f);
    const std::vector<Rgba8> old = frame(*layer, *hud, true);
    savePng(cut, std::string("battle_frame_cut_") + GetParam().name + ".png");
    savePng(old, std::string("battle_frame_old_") + GetParam().name + ".png");
    EXPECT_LE(testing_support::largestChannelDifference(cut, old), 2);
    game::BattleState = game::battleStateRunning;
}

INSTANTIATE_TEST_SUITE_P(Switches, BattleFrameGlTest,
                         ::testing::Values(FrameCase{"effects_off", hud_test::EffectSwitches{}},
                                           FrameCase{"all_on", hud_test::EffectSwitches::allOn()}),
                         [](const ::testing::TestParamInfo<FrameCase>& c) { return std::string(c.param.name); });
