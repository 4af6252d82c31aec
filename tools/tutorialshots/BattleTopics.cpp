// The battle set's pictures, shot over the sheet battle with its HUD at
// 1920 x 1080 (fixed battle seed, four generated queens, the flagship with
// three more heavy weapons): the whole screen before the battle (the fleet
// in its placement zone round the protected planet, the mission and retreat
// panels), a queen spawning, her ranges, a shielded queen, a supply ship,
// orders with waypoints and a facing, a heavy weapon aimed with the weapon
// strip, and the power panel. Each shot names the places on its screen its
// notes point at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "HudBattleGl.h"
#include "ShotSupport.h"
#include "engine/base/Random.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/SpaceShip.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/gui/CircleProgressBar.h"
#include "game/gui/MouseCursor.h"
#include "game/hud/BattleEffectLayers.h"
#include "game/hud/FleetPlacement.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/HintArrow.h"
#include "game/hud/MissionInfoNode.h"
#include "game/hud/SelectedUnitsPanel.h"
#include "game/hud/ShipPowerPanel.h"
#include "game/hud/ShipStatePanel.h"
#include "game/hud/UnitCommandPanel.h"
#include "game/hud/WarpControlsPanel.h"
#include "game/hud/WeaponSystemPanel.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"
#include "game/units/EnemyQueen.h"
#include "game/units/MotherShip.h"
#include "game/units/TurretBasic.h"
#include "support/DesignFixture.h"
#include "support/SetupBattle.h"

namespace {

using engine::Point;
using tutorialshots::Cut;

class BattleTopics : public hud_test::HudBattleGlTest {
protected:
    BattleTopics() {
        windowWidth = 1920;
        windowHeight = 1080;
    }

    void SetUp() override {
        HudBattleGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // One battle every run: the workers in step with the main thread and
        // both generators from fixed seeds.
        game::setSynchronousWorkers(true);
        engine::gameSrand(1234u);
        engine::visualRandom().seed(77u);
        // Four queens of the four kinds (the shielded ones among them),
        // armed as generated when asked.
        if (armedQueens_) {
            battle_fixture::addQueenGun(*player);
        }
        battle_fixture::registerSetupSystem(4, records, armedQueens_);
        // The heavy swarm ships' gun (catalogue entry 0).
        player->addEntry(battle_fixture::swarmGunPart, game::UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_ONE_SQUARE",
                         10.0f, 360.0f, 1500.0f);
        design_fixture::armWithHeavyWeapons(player->catalogue(), *player->profile().fleetShips[game::motherShipSlot]);
        if (glow_) {
            game::registerBattleEffects();
            glowWasOn_ = game::GameSettings::instance().renderGlow;
            game::GameSettings::instance().renderGlow = true;
        }
    }

    void TearDown() override {
        HudBattleGlTest::TearDown();
        game::setSynchronousWorkers(false);
        if (glow_) {
            game::GameSettings::instance().renderGlow = glowWasOn_;
        }
    }

    std::vector<game::EnemyQueen*> queens() const {
        std::vector<game::EnemyQueen*> found;
        for (game::GameObject* object : layer_->objects) {
            if (auto* queen = dynamic_cast<game::EnemyQueen*>(object)) {
                found.push_back(queen);
            }
        }
        return found;
    }

    game::EnemyStrain* childStrain(bool supply) const {
        for (const auto& record : records) {
            for (const auto& child : record->childStrains) {
                if ((child->enemyClass == static_cast<int32_t>(game::EnemyClass::Supply)) == supply) {
                    return child.get();
                }
            }
        }
        return nullptr;
    }

    std::vector<game::AIObject*> spawn(game::EnemyStrain* strain, int count, Point centre, float spread, float angle,
                                       uint32_t seed) const {
        std::vector<game::AIObject*> ships;
        engine::RandomGenerator random(seed);
        for (int i = 0; i < count && strain != nullptr; ++i) {
            const Point at = centre + Point((random.nextFraction() - 0.5f) * spread,
                                            (random.nextFraction() - 0.5f) * spread);
            game::AIObject* ship = game::objectPool->acquireEnemyShip(strain, at);
            if (ship != nullptr) {
                ship->setPositionAndAngle(at, angle);
                ship->aliveTime = 1.5f;
                ships.push_back(ship);
            }
        }
        return ships;
    }

    void keyDown(int key) {
        layer_->onKeyDown(key);
        runTicks(*layer_, 1);
    }
    void keyUp(int key) {
        layer_->onKeyUp(key);
        runTicks(*layer_, 1);
    }

    // The view at `scale` centred on a battle point.
    void look(Point centre, float scale) {
        layer_->setScale(scale);
        layer_->centerViewOn(centre);
        runTicks(*layer_, 1);
    }

    // A cut of the battle pictures' shape centred on a battle point.
    Cut around(Point battlePoint, int cutWidth) const {
        const Point s = hud_->toScreen(battlePoint);
        const int cutHeight = cutWidth * tutorialshots::battleHeight / tutorialshots::battleWidth;
        return Cut{static_cast<int>(s.x) - cutWidth / 2, height - static_cast<int>(s.y) - cutHeight / 2, cutWidth,
                   cutHeight};
    }

    // `pointer`: the mouse pointer is part of the topic (orders, aiming).
    // The HUD's panels where they show, the retreat panel too (before
    // places on them are taken).
    void showPanels() {
        panelsShown();
        if (game::WarpControlsPanel* retreat = hud_->warpControlsPanel) {
            retreat->cancelActions();
            retreat->setPosition(retreat->shownPosition);
        }
    }
    void shoot(const std::string& file, const Cut& cut, bool pointer = false,
               const tutorialshots::ScreenPlaces& places = {}) {
        showPanels();
        hud_->cursor->setVisible(pointer);
        const tutorialshots::Screen screen = tutorialshots::screenOf(draw(scene_), width, height);
        EXPECT_TRUE(
            tutorialshots::shoot(screen, file, cut, tutorialshots::battleWidth, tutorialshots::battleHeight, places))
            << file;
    }
    // A battle point as a screen place.
    Point place(Point battlePoint) const { return tutorialshots::placeOf(hud_->toScreen(battlePoint), height); }
    Point place(engine::Node* node, float across = 0.5f, float up = 0.5f) const {
        return tutorialshots::placeOf(node, height, across, up);
    }

    // Set by a topic's constructor: the queens keep their generated guns;
    // the battle's effects are made and its glow (shield bubbles) drawn.
    bool armedQueens_ = false;
    bool glow_ = false;
    bool glowWasOn_ = false;

    void report() const {
        for (game::EnemyQueen* queen : queens()) {
            const Point p = queen->getPosition();
            std::printf("queen at %.0f %.0f radius %.0f spawners %zu turrets %zu shields %zu type %d\n", p.x, p.y,
                        queen->radius, queen->spawners.size(), queen->gunTurrets.size(), queen->shieldEmitters.size(),
                        queen->queenType);
        }
        const Point m = ship(0)->getPosition();
        std::printf("flagship at %.0f %.0f\n", m.x, m.y);
    }
};

TEST_F(BattleTopics, Pictures) {
    ASSERT_NE(startHudBattle(), nullptr);
    const Point planet(60000.0f, 0.0f);
    // Before the battle, the whole screen: the fleet in the placement zone
    // round the protected planet, the HUD's panels.
    const game::FleetPlacementZone zone =
        game::makeFleetPlacementZone(game::placementBodies(layer_->planets), game::GameHUDLayer::planetClearance,
                                     game::GameHUDLayer::placementMargin);
    const float zoneScale = 380.0f / zone.outerRadius;
    look(zone.home, zoneScale);
    const Point zoneEdge = zone.home + Point(-0.7071f, 0.7071f) * zone.outerRadius;
    showPanels();
    shoot("OBJECTIVE_SLIDE.png", Cut{0, 36, 1920, 1008}, false,
          {{"planet", place(zone.home)},
           {"zone", place(zoneEdge)},
           {"fleet", place(ship(0)->getPosition())},
           {"mission", place(hud_->missionPanel)},
           {"retreat", place(hud_->warpControlsPanel->retreatButton())},
           {"weapons", place(hud_->weaponPanel)},
           {"power", place(hud_->powerPanel)},
           {"ship state", place(hud_->shipStatePanel)}});
    pressEnter();
    runTicks(*layer_, 130);
    report();
    const std::vector<game::EnemyQueen*> all = queens();
    ASSERT_FALSE(all.empty());
    game::EnemyQueen* queen = all.front();

    // A queen and the ships she has released, on their way.
    runTicks(*layer_, 600);
    report();
    const Point towards = planet - queen->getPosition();
    const Point released = queen->getPosition() + towards * (3500.0f / std::hypot(towards.x, towards.y));
    spawn(childStrain(false), 16, released, 2500.0f, 200.0f, 7u);
    runTicks(*layer_, 40);
    const Point spawnView = queen->getPosition() + towards * (1800.0f / std::hypot(towards.x, towards.y));
    look(spawnView, 0.08f);
    shoot("QUEEN_SPAWN.png", around(spawnView, 1200), false,
          {{"queen", place(queen->getPosition())}, {"ships", place(released)}});

    // A supply ship beside her, at the picture's upper right.
    const Point supplyAt = queen->getPosition() + Point(2600.0f, 1400.0f);
    spawn(childStrain(true), 1, supplyAt, 0.0f, 200.0f, 3u);
    look(supplyAt + Point(-1100.0f, -500.0f), 0.25f);
    shoot("SUPPORT_SHIP.png", around(supplyAt + Point(-1100.0f, -500.0f), 1000), false,
          {{"supply ship", place(supplyAt)}, {"queen", place(queen->getPosition())}});

    // Orders: waypoints and a facing.
    game::SpaceShip* mother = ship(0);
    for (std::size_t i = 0; i < 3; ++i) {
        hud_->selectShip(ship(i));
    }
    const Point from = mother->getPosition();
    mother->waypoints = {from + Point(3000.0f, 1500.0f), from + Point(6000.0f, 0.0f)};
    mother->orderTime = game::gameTime - 2.0f;
    ship(1)->waypoints = {from + Point(5000.0f, -2500.0f)};
    ship(1)->orderTime = game::gameTime - 2.0f;
    look(from + Point(2500.0f, 0.0f), 0.12f);
    shoot("UNIT_MOVEMENT.png", around(from + Point(2500.0f, 0.0f), 1500), true,
          {{"flagship", place(mother->getPosition())},
           {"waypoint", place(from + Point(3000.0f, 1500.0f))},
           {"destination", place(from + Point(6000.0f, 0.0f))},
           {"other destination", place(from + Point(5000.0f, -2500.0f))}});

    // A heavy weapon aimed at a swarm.
    const Point swarmAt = mother->getPosition() + Point(1800.0f, 600.0f);
    std::vector<game::AIObject*> swarm = spawn(childStrain(false), 12, swarmAt, 500.0f, 270.0f, 5u);
    look(mother->getPosition() + Point(900.0f, 300.0f), 0.2f);
    runTicks(*layer_, 30);
    if (!swarm.empty()) {
        pointAt(hud_->toScreen(swarm.front()->getPosition()));
    }
    runTicks(*layer_, 2);
    keyDown('1');
    runTicks(*layer_, 3);
    showPanels();
    game::WeaponPanelEntry* first = hud_->weaponPanel->cells.empty() ? nullptr : hud_->weaponPanel->cells.front().get();
    shoot("WEAPON_SYSTEMS.png", Cut{300, 0, 1400, 735}, true,
          {{"flagship", place(mother->getPosition())},
           {"target", place(swarm.empty() ? swarmAt : swarm.front()->getPosition())},
           {"weapon 1", place(first != nullptr ? static_cast<engine::Node*>(first->ring) : nullptr)},
           {"weapon 1 name", place(first != nullptr ? static_cast<engine::Node*>(first->nameLabel) : nullptr)}});
    keyUp('1');

    // The power panel with its core charged.
    hud_->powerPanel->showCoreChargeReminder();
    runTicks(*layer_, 60);
    showPanels();
    shoot("POWER_CONTROL.png", Cut{1920 - 800, 1080 - 420, 800, 420}, false,
          {{"charge", place(hud_->powerPanel->chargeLabel)},
           {"shield", place(hud_->powerPanel->shieldButton)},
           {"weapons", place(hud_->powerPanel->weaponButton)},
           {"core", place(hud_->powerPanel, 0.5f, 0.62f)}});
}

// The queens' pictures, over the same battle with the queens armed as the
// game generates them and the glow drawn: a queen's spawn ring (green) and
// her guns' ranges (red), the ranges switch on; a queen's shield bubble
// while her reserve lasts.
class QueenTopics : public BattleTopics {
protected:
    QueenTopics() {
        armedQueens_ = true;
        glow_ = true;
    }
};

TEST_F(QueenTopics, Pictures) {
    ASSERT_NE(startHudBattle(), nullptr);
    pressEnter();
    runTicks(*layer_, 130);
    report();
    // The queen farthest out, so no other queen's rings cross hers on the
    // picture's right, where the slide names them; and a shielded one.
    game::EnemyQueen* armed = nullptr;
    game::EnemyQueen* shielded = nullptr;
    for (game::EnemyQueen* queen : queens()) {
        if (!queen->gunTurrets.empty() && (armed == nullptr || queen->getPosition().x > armed->getPosition().x)) {
            armed = queen;
        }
        if (shielded == nullptr && !queen->shieldEmitters.empty()) {
            shielded = queen;
        }
    }
    ASSERT_NE(armed, nullptr) << "a queen with guns";
    ASSERT_NE(shielded, nullptr) << "a queen with a shield";

    // Her guns' range (red) at the picture's upper right, her spawn ring
    // (green) through its lower right.
    const float rangesScale = 0.032f;
    const Point rangesAt = armed->getPosition() + Point(-200.0f, -50.0f) * (1.0f / rangesScale);
    look(rangesAt, rangesScale);
    // Points on her rings: a gun's range to the upper right, the spawn
    // range to the lower right, where the slide's labels are.
    const float spawnRange = game::enemyBalance().QUEEN_SPAWN_RANGE_MAX;
    const game::TurretBasic* gun = armed->gunTurrets.front();
    shoot("QUEEN_RANGES.png", around(rangesAt, tutorialshots::battleWidth), false,
          {{"queen", place(armed->getPosition())},
           {"gun", place(gun->getPosition())},
           {"attack ring", place(gun->getPosition() + Point(0.98f, -0.17f) * gun->range)},
           {"spawn ring", place(armed->getPosition() + Point(0.57f, -0.82f) * spawnRange)}});

    // The bubble a little out from her hull, close up.
    ASSERT_FALSE(shielded->shieldEmitters.front()->switchedOff) << "her reserve lasts: the bubble is up";
    look(shielded->getPosition(), 0.18f);
    runTicks(*layer_, 2);
    shoot("SHIELD_QUEEN.png", around(shielded->getPosition(), 1000), false,
          {{"queen", place(shielded->getPosition())},
           {"shield", place(shielded->getPosition() + Point(shielded->radius * 1.08f, 0.0f))}});
}

}  // namespace
