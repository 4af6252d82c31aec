// The battle's effects over the real battle at 1920 x 1080, kept in the build
// folder to look at: the overview of a battle of 1,000 swarm ships at the
// starting zoom; one frame near the star with no effect, with each light
// effect alone and with every effect on; an explosion with its debris and
// shockwave; trails and planet halos close up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsBattleGl.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SpaceShip.h"
#include "game/hud/BattleEffectLayers.h"
#include "game/hud/ExplosionSystem.h"
#include "game/units/Planet.h"
#include "support/SetupBattle.h"

using gui_test::Rgba8;

namespace {

using engine::Point;

class EffectScreensGlTest : public hud_test::EffectsBattleGlTest {
protected:
    EffectScreensGlTest() {
        windowWidth = 1920;
        windowHeight = 1080;
    }

    // The fleet at `spot`, the battle running; `swarm` ships of the queen's
    // ahead of the fleet, come out of their fade-in.
    game::GameLayer* startWithFleetAt(const hud_test::EffectSwitches& switches, Point spot, int swarm) {
        useSwitches(switches);
        game::GameLayer* layer = startBattle();
        if (layer == nullptr) {
            return nullptr;
        }
        placeFleet(*layer, spot);
        if (swarm > 0) {
            spawnSwarm(swarm, spot + Point(9000.0f, 2500.0f), 6000.0f);
            // Past their fade-in, as a swarm in the midst of a fight is.
            for (game::AIObject* ship : game::objectPool->enemyShips) {
                ship->aliveTime = 1.5f;
            }
        }
        startFighting(*layer);
        runTicks(*layer, 10);
        return layer;
    }

    // Pixels brighter than a dim grey.
    static int litPixels(const std::vector<Rgba8>& pixels) {
        int count = 0;
        for (const Rgba8& p : pixels) {
            count += p.r + p.g + p.b > 60 ? 1 : 0;
        }
        return count;
    }

    const Point fleetAt = planetAt + Point(-9000.0f, -5000.0f);
    // In the star's light, clear of its heat.
    const Point nearTheStar{13000.0f, -6000.0f};
};

}  // namespace

TEST_F(EffectScreensGlTest, OverviewOfAThousandShipBattleAtTheStartingZoom) {
    game::GameLayer* layer = startWithFleetAt(hud_test::EffectSwitches::allOn(), fleetAt, 1000);
    ASSERT_NE(layer, nullptr);
    layer->setScale(layer->zoomOutLimit);
    layer->centerViewOn(Point(0.0f, 0.0f));
    runTicks(*layer, 2);
    const std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_effects_overview.png");
    // The swarm glows as a cloud, not as specks.
    int swarm = 0;
    const Point centre = layer->toWorldSpace(fleetAt + Point(9000.0f, 2500.0f));
    for (int dy = -40; dy <= 40; dy += 4) {
        for (int dx = -40; dx <= 40; dx += 4) {
            const Rgba8 p = at(pixels, static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy);
            swarm += p.r + p.g + p.b > 150 ? 1 : 0;
        }
    }
    EXPECT_GT(swarm, 200) << "most of the swarm's disc glows";
}

// One frame near the star: no effect and all of them at 1920 x 1080, each
// light effect alone at the fixture's 960 x 540.
struct SwitchShot {
    const char* name;
    hud_test::EffectSwitches switches;
    int width;
    int height;
};

class EffectSwitchScreensGlTest : public EffectScreensGlTest, public ::testing::WithParamInterface<SwitchShot> {
protected:
    void SetUp() override {
        windowWidth = GetParam().width;
        windowHeight = GetParam().height;
        EffectScreensGlTest::SetUp();
    }
};

TEST_P(EffectSwitchScreensGlTest, TheFrameNearTheStar) {
    const SwitchShot& shot = GetParam();
    game::GameLayer* layer = startWithFleetAt(shot.switches, nearTheStar, 0);
    ASSERT_NE(layer, nullptr);
    // The star a little off the centre (its flare shows), the fleet in its
    // light casting shadows away from it.
    layer->setScale(0.04f * static_cast<float>(width) / 1920.0f);
    layer->centerViewOn(Point(2600.0f, -1500.0f));
    runTicks(*layer, 2);
    const std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, std::string("battle_effects_") + shot.name + ".png");
    EXPECT_GT(litPixels(pixels), width * height / 20) << "the star's light at least";
}

INSTANTIATE_TEST_SUITE_P(
    Switches, EffectSwitchScreensGlTest,
    ::testing::Values(SwitchShot{"all_off", hud_test::EffectSwitches{}, 1920, 1080},
                      SwitchShot{"all_on", hud_test::EffectSwitches::allOn(), 1920, 1080},
                      SwitchShot{"glow", hud_test::EffectSwitches{true, false, false, false, 2, 0, false}, 960, 540},
                      SwitchShot{"shadows", hud_test::EffectSwitches{false, true, false, false, 2, 0, false}, 960, 540},
                      SwitchShot{"god_rays", hud_test::EffectSwitches{false, false, true, false, 2, 0, false}, 960, 540},
                      SwitchShot{"lens_flare", hud_test::EffectSwitches{false, false, false, true, 2, 0, false}, 960,
                                 540}),
    [](const ::testing::TestParamInfo<SwitchShot>& shot) { return std::string(shot.param.name); });

TEST_F(EffectScreensGlTest, AnExplosionWithDebrisAndShockwave) {
    game::GameLayer* layer = startWithFleetAt(hud_test::EffectSwitches{}, fleetAt, 0);
    ASSERT_NE(layer, nullptr);
    game::ExplosionSystem* explosions = effectsOf(*layer)->explosions();
    ASSERT_NE(explosions, nullptr);
    // Before the planet's limb, so the shockwave's ring bends its surface.
    const Point at = planetAt + Point(-planetSize - 500.0f, -300.0f);
    explosions->spawnExplosion(game::EXPLOSION_SHIP, true, at);
    explosions->spawnExplosion(game::EXPLOSION_SHIP, true, at + Point(-700.0f, -900.0f));
    layer->setScale(0.3f);
    layer->centerViewOn(at + Point(200.0f, 0.0f));
    // The particles follow the frames (the director's scheduler in the game).
    for (int i = 0; i < 30; ++i) {
        runTicks(*layer, 1);
        for (game::ExplosionType type : {game::EXPLOSION_SHIP, game::EXPLOSION_DESTROYER}) {
            for (const auto& record : explosions->pool(type)) {
                record->emitter->update(tickStep);
            }
        }
    }
    const std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_effects_explosion.png");
    EXPECT_GT(litPixels(pixels), 5000) << "flashes, fire and debris";
}

TEST_F(EffectScreensGlTest, TrailsAndPlanetHalos) {
    hud_test::EffectSwitches switches;
    switches.trailQuality = 2;
    switches.glow = true;  // the halos
    game::GameLayer* layer = startWithFleetAt(switches, fleetAt, 20);
    ASSERT_NE(layer, nullptr);
    // The fleet heads past the planet.
    for (game::AIObject* ship : layer->playerShips) {
        ship->setMoveTarget(ship->getPosition() + Point(6000.0f, 9000.0f), true);
    }
    // Short of the camera's glide to the mothership at 3 s of battle time.
    runTicks(*layer, 300);
    battle_fixture::frameBox(*layer, {layer->playerShips.front()->getPosition(), planetAt}, 2500.0f, width, height);
    runTicks(*layer, 1);
    const std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_effects_trails.png");
    EXPECT_GT(litPixels(pixels), 3000);
}

