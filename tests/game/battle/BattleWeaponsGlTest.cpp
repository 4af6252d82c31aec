// A fixture battle with every weapon on the test display: the mothership
// carries a gun, a laser and a missile launcher besides its point defence,
// the system has the game's own sun, planet and moon, and the generated queen
// waits in reach beside the planet. A second of fighting shows the laser's
// beam on the queen, the missiles on their way and the gun's orbs, with the
// planet behind (pictures kept in the build folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SheetBattleGl.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleSystem.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "game/units/Planet.h"
#include "game/units/Sun.h"
#include "support/DesignFixture.h"
#include "support/SetupBattle.h"

using gui_test::Rgba8;

namespace {

using engine::Point;

// Catalogue numbers of the two weapons this test adds.
constexpr int32_t partLaser = 21;
constexpr int32_t partLauncher = 22;
const Point planetAt(60000.0f, 0.0f);

class BattleWeaponsGlTest : public battle_gl_test::SheetBattleGlTest {
protected:
    void SetUp() override {
        SheetBattleGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        addWeapons();
        // The game's own star, planet and moon in place of the stand-ins.
        game::BattleServices& services = game::battleServices();
        const auto describe = services.describeSystem;
        services.describeSystem = [describe] {
            game::BattleSystem system = describe();
            system.createBattleObjects = [](game::GameLayer& layer) {
                auto* sun = new game::Sun(1);
                auto* planet = new game::Planet(sun, 1500, 1.0f, engine::RgbColor{70, 150, 210},
                                                engine::RgbColor{40, 90, 160}, false, planetAt, 1.0f);
                auto* moon = new game::Planet(planet, 400, 1.0f, engine::RgbColor{170, 160, 150},
                                              engine::RgbColor{120, 110, 100}, false, planetAt + Point(0.0f, 6000.0f),
                                              1.0f);
                planet->moons.push_back(moon);
                planet->orbitDistances.push_back(6000.0f);
                layer.sun = sun;
                layer.planets = {sun, planet, moon};
            };
            return system;
        };
    }

    // A laser and a missile launcher in the catalogue, with pictures, and on
    // the mothership's design.
    void addWeapons() {
        player->addEntry(partLaser, game::UNIT_SHIP_PART_TURRET_LASER, "PART_SIZE_TWO_BY_TWO", 50.0f, 120.0f, 7000.0f);
        player->addEntry(partLauncher, game::UNIT_SHIP_PART_TURRET_MISSILE, "PART_SIZE_TWO_BY_TWO", 50.0f, 360.0f,
                         6000.0f);
        auto round = [](float r) { return [r](float dx, float dy) { return std::hypot(dx, dy) < r; }; };
        auto rod = [](float halfWidth, float halfLength) {
            return [=](float dx, float dy) { return std::fabs(dx) < halfWidth && std::fabs(dy) < halfLength; };
        };
        auto diamond = [](float r) { return [r](float dx, float dy) { return std::fabs(dx) + std::fabs(dy) < r; }; };
        givePictures(partLaser,
                     {writePartPicture("laser_base.png", 178, diamond(70.0f), 140),
                      writePartPicture("laser_head.png", 100, round(30.0f), 245),
                      writePartPicture("laser_barrel.png", 30, rod(4.0f, 14.0f), 245)},
                     Point(50.0f, 90.0f));
        givePictures(partLauncher, {writePartPicture("launcher_base.png", 178, round(60.0f), 130),
                                    writePartPicture("launcher_head.png", 110, rod(30.0f, 34.0f), 230)});
        auto* laser = const_cast<game::PartSpec*>(player->catalogue().findPartSpec(partLaser));
        laser->beam_duration = 3.0f;
        laser->projectile_damage = 40.0f;
        laser->fire_rate = 1.0f;
        laser->projectileColor = engine::RgbColor{255, 80, 40};
        auto* launcher = const_cast<game::PartSpec*>(player->catalogue().findPartSpec(partLauncher));
        launcher->barrel_count = 4;
        launcher->projectile_damage = 30.0f;
        launcher->fire_rate = 0.5f;
        game::ShipDesign& mother = *player->profile().fleetShips.at(game::motherShipSlot);
        design_fixture::addPart(mother, player->catalogue(), partLaser, Point(96.0f, 20.0f));
        design_fixture::addPart(mother, player->catalogue(), partLauncher, Point(-64.0f, 130.0f));
    }

    game::ShipPart* partOfKind(game::SpaceShip& ship, int32_t unitType) const {
        for (game::ShipPart* part : ship.parts) {
            if (part->unitType == unitType) {
                return part;
            }
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(BattleWeaponsGlTest, LasersMissilesAndGunsFightBesideThePlanet) {
    game::GameLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    auto* mother = dynamic_cast<game::SpaceShip*>(layer->playerShips.at(0));
    ASSERT_NE(mother, nullptr);
    game::ShipPart* laser = partOfKind(*mother, game::UNIT_SHIP_PART_TURRET_LASER);
    game::ShipPart* launcher = partOfKind(*mother, game::UNIT_SHIP_PART_TURRET_MISSILE);
    ASSERT_NE(laser, nullptr);
    ASSERT_NE(launcher, nullptr);
    ASSERT_NE(laser->sprite, nullptr) << "the laser's picture from the sheet";
    ASSERT_NE(launcher->sprite, nullptr) << "the launcher's picture from the sheet";
    game::GameObject* planet = layer->planets.at(1);
    ASSERT_NE(planet->sprite, nullptr);

    // The fleet warps in beside the planet, the queen waits in reach ahead.
    const Point spot = planetAt + Point(-6000.0f, -4000.0f);
    layer->warpShipsTo(spot.x, spot.y);
    runTicks(*layer, 70);
    ASSERT_FALSE(game::liveQueens.empty());
    game::AIObject* queen = game::liveQueens.front();
    const Point ahead = mother->getPosition() + Point(4500.0f, 1500.0f);
    queen->setPositionAndAngle(ahead, 0.0f);
    queen->homePosition = ahead;
    game::BattleState = game::battleStateRunning;
    runTicks(*layer, 150);
    game::AIObject* flying = nullptr;
    for (game::AIObject* missile : game::objectPool->missiles) {
        if (!missile->isDead) {
            flying = missile;
        }
    }
    ASSERT_NE(flying, nullptr) << "a salvo is on its way";
    ASSERT_NE(flying->sprite, nullptr) << "the missile's frame from the player sheet";

    // The action close up: the beam burns between the laser and the queen.
    const Point from = laser->getWorldPosition();
    const Point to = queen->getPosition();
    // One tick at this zoom, as the game's next frame does: the beam's width
    // follows the zoom it is seen at.
    layer->setScale(0.15f);
    runTicks(*layer, 1);
    layer->centerViewOn((from + to) * 0.5f);
    std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_weapons_close.png");
    bool beamed = false;
    for (float f : {0.2f, 0.3f}) {
        beamed = beamed || brightness(colourAt(pixels, layer, from + (to - from) * f)) > 200;
    }
    EXPECT_TRUE(beamed) << "the laser's beam on the queen";

    // A missile of the salvo close up, again a tick at its zoom (at the far
    // zoom of the fight the beam's 5 pixels are hundreds of units).
    layer->setScale(0.8f);
    runTicks(*layer, 1);
    ASSERT_FALSE(flying->isDead);
    layer->centerViewOn(flying->sprite->getPosition());
    pixels = draw(scene_);
    savePng(pixels, "battle_weapons_missile.png");
    EXPECT_GT(brightness(colourAt(pixels, layer, flying->sprite->getPosition())), 90) << "the missile shows";

    // The whole scene: fleet, queen and the planet behind.
    battle_fixture::frameBox(*layer, {mother->getPosition(), to, planet->getPosition()}, 2000.0f, width, height);
    pixels = draw(scene_);
    savePng(pixels, "battle_weapons.png");
    EXPECT_GT(brightness(colourAt(pixels, layer, mother->sprite->getPosition())), 90) << "the mothership";
}
