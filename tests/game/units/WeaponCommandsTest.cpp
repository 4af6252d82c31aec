// Heavy-weapon commands: a command onto a whole swarm or a queen, the
// attacker lists, the refusals, one shot per command, the charge coming back
// on the panel, the command queue and its cancelling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ModuleTestSupport.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/ChargeDisplay.h"
#include "game/battle/GameLayer.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/UnitType.h"
#include "game/units/TurretBasic.h"
#include "support/BattleTestSupport.h"
#include "support/FixtureUnits.h"
#include "support/LogCapture.h"

namespace {

using engine::Point;
using module_test::TestShip;

// The HUD's notification line, recorded.
class MessageHud : public game::PlainBattleHud {
public:
    static MessageHud* create() {
        auto* hud = new MessageHud();
        hud->init();
        return engine::autoreleased(hud);
    }
    void showBattleMessage(const std::string& text, float seconds) override { messages.emplace_back(text, seconds); }
    std::vector<std::pair<std::string, float>> messages;
};

// The weapon panel's charge element, recorded.
class RecordingCharge : public game::ChargeDisplay {
public:
    void showCharge(float ratio, const std::string& label) override {
        lastRatio = ratio;
        lastLabel = label;
    }
    float lastRatio = -1.0f;
    std::string lastLabel;
};

// A beam weapon as the laser turret hooks in: it keeps the aim point a
// command hands it and fires once it has been aimed for `aimTicks` ticks.
class AimingWeapon : public game::ShipPart {
public:
    AimingWeapon(game::SpaceShip* owner, const game::PartSpec* entry)
        : ShipPart(owner, entry, game::UNIT_SHIP_PART_TURRET_LASER, Point(), 0.0f) {
        playerControlled = true;
    }
    void update(float dt) override {
        ShipPart::update(dt);
        runCommandedFire(dt);
    }
    Point aimPoint;
    int aimTicks = 3;
    int aimed = 0;
    game::GameObject* lastTarget = nullptr;

protected:
    CommandShot takeCommandedShot(float, game::GameObject& target) override {
        lastTarget = &target;
        return ++aimed >= aimTicks ? CommandShot::Fired : CommandShot::Aiming;
    }
    void setCommandAimPoint(Point point) override { aimPoint = point; }
};

bool attacks(const game::SpaceShip& target, const game::GameObject& part) {
    for (const game::GameObject* entry : target.attackers) {
        if (entry == &part) {
            return true;
        }
    }
    return false;
}

class WeaponCommandsTest : public battle_test::BattleTest {
protected:
    void SetUp() override {
        battle_test::BattleTest::SetUp();
        savedRecharge_ = game::difficultyBalance().LARGE_TURRET_RECHARGE_DURATION;
        game::difficultyBalance().LARGE_TURRET_RECHARGE_DURATION = 30.0f;
        messages = MessageHud::create();
        messages->retain();
        layer_->hud = messages;
    }
    void TearDown() override {
        game::hoveredObject = nullptr;
        game::difficultyBalance().LARGE_TURRET_RECHARGE_DURATION = savedRecharge_;
        layer_->hud = hud_;
        messages->release();
        battle_test::BattleTest::TearDown();
    }
    // A player ship at the origin facing +y with one heavy gun.
    game::TurretBasic* heavyGun() {
        ship = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
        spec = module_test::gunSpec(150.0f, 2000.0f, 0.1f, 5000.0f, 360.0f, true);
        spec.player_controlled = true;
        return ship->mount(new game::TurretBasic(ship, &spec, Point(), 0.0f));
    }
    // Tough enough to outlive a big bullet's blast.
    TestShip* enemy(Point at) { return new TestShip(*layer_, game::UNIT_ENEMY_RECON_SHIP, at, 0.0f, 50.0f, 1.0e6f); }
    // Swarm links both ways, in the order given.
    static void link(TestShip* a, TestShip* b) {
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            from->contacts[static_cast<std::size_t>(from->contactCount)].object = to;
            ++from->contactCount;
        }
    }
    void clearMessages() { messages->messages.clear(); }

    MessageHud* messages = nullptr;
    TestShip* ship = nullptr;
    game::PartSpec spec;

private:
    float savedRecharge_ = 0.0f;
};

TEST_F(WeaponCommandsTest, ASwarmIsAssignedWholeFiredOnceAndTheChargeComesBack) {
    game::TurretBasic* gun = heavyGun();
    RecordingCharge panel;
    gun->chargeDisplay = &panel;
    EXPECT_FLOAT_EQ(gun->chargeRegenDuration, 30.0f);
    // Five linked ships ahead: a - b, a - c, b - d, d - e.
    std::vector<TestShip*> s;
    for (int i = 0; i < 5; ++i) {
        s.push_back(enemy(Point(-400.0f + 200.0f * static_cast<float>(i), 1500.0f)));
    }
    link(s[0], s[1]);
    link(s[0], s[2]);
    link(s[1], s[3]);
    link(s[3], s[4]);
    // A queen far off keeps the battle from being won while the charge comes back.
    auto* queen = new game::BattleQueen(nullptr);
    battle_fixture::setUpUnit(*queen, battle_fixture::roundOutline(300.0f, 16), *layer_, Point(30000.0f, 30000.0f),
                              0.0f);
    run();

    game::hoveredObject = s[0];
    gun->fireAtSelectedTarget(Point(123.0f, 456.0f));
    // In swarm order: each link followed to its end before the next.
    const std::vector<game::GameObject*> expected{s[0], s[1], s[3], s[4], s[2]};
    EXPECT_EQ(gun->assignedTargets, expected);
    for (TestShip* member : s) {
        EXPECT_TRUE(attacks(*member, *gun));
    }
    EXPECT_FALSE(gun->commandReady);
    EXPECT_EQ(gun->commandTarget, s[0]);
    EXPECT_FLOAT_EQ(gun->commandTime, game::battleClock);
    EXPECT_EQ(gun->charges, 1) << "the charge goes with the shot, not the command";

    for (int i = 0; i < 240 && gun->shotsFired == 0; ++i) {
        tick();
    }
    ASSERT_EQ(gun->shotsFired, 1);
    EXPECT_EQ(gun->charges, 0);
    EXPECT_TRUE(gun->commandReady);
    EXPECT_FLOAT_EQ(gun->chargeRegenSince, gun->lastShotTime);

    // 15 s later the panel shows half the charge.
    testing_support::LogCapture log;
    ticks(1800);
    EXPECT_EQ(panel.lastLabel, "50%");
    EXPECT_NEAR(panel.lastRatio, 0.5f, 1.0e-4f);
    EXPECT_EQ(gun->charges, 0);
    // Another command meanwhile is refused and changes nothing.
    clearMessages();
    gun->commandFire(s[2]);
    ASSERT_EQ(messages->messages.size(), 1u);
    EXPECT_EQ(messages->messages[0], std::make_pair(std::string("weapon recharging"), 2.0f));
    EXPECT_EQ(gun->assignedTargets, expected);
    EXPECT_TRUE(gun->commandReady);

    ticks(1800);
    EXPECT_EQ(gun->charges, 1);
    EXPECT_EQ(panel.lastLabel, "100%");
    EXPECT_FLOAT_EQ(gun->chargeRegenSince, -1.0f);
    EXPECT_TRUE(log.contains("LARGE TURRET AMMO REGENED"));
    EXPECT_EQ(gun->shotsFired, 1) << "a heavy gun never fires on its own";
}

TEST_F(WeaponCommandsTest, NothingToCommandOnLetsTheTargetsGoAndKeepsTheCommandState) {
    game::TurretBasic* gun = heavyGun();
    TestShip* first = enemy(Point(0.0f, 1500.0f));
    auto* friendly = new TestShip(*layer_, game::UNIT_FRIGATE_SHIP, Point(500.0f, 0.0f));
    auto* planet = new TestShip(*layer_, game::UNIT_PLANET, Point(-3000.0f, 0.0f));
    TestShip* dead = enemy(Point(0.0f, 2500.0f));
    dead->kill();
    run();
    game::GameObject* const nothing[] = {nullptr, friendly, planet, dead, gun};
    for (game::GameObject* hovered : nothing) {
        gun->commandFire(first);
        ASSERT_FALSE(gun->commandReady);
        clearMessages();
        game::hoveredObject = hovered;
        gun->fireAtSelectedTarget(Point());
        ASSERT_EQ(messages->messages.size(), 1u);
        EXPECT_EQ(messages->messages[0], std::make_pair(std::string("no target"), 1.0f));
        EXPECT_TRUE(gun->assignedTargets.empty());
        EXPECT_FALSE(attacks(*first, *gun));
        // The running command stays running until the turret finds no target left.
        EXPECT_FALSE(gun->commandReady);
        tick();
        EXPECT_TRUE(gun->commandReady);
        EXPECT_EQ(gun->shotsFired, 0);
        EXPECT_EQ(gun->charges, 1);
    }
}

TEST_F(WeaponCommandsTest, ASecondCommandReplacesTheTargetsAndAQueenIsTakenAlone) {
    game::TurretBasic* gun = heavyGun();
    TestShip* a = enemy(Point(0.0f, 1500.0f));
    TestShip* b = enemy(Point(200.0f, 1500.0f));
    link(a, b);
    auto* queen = new TestShip(*layer_, game::UNIT_ENEMY_QUEEN, Point(-2000.0f, 2000.0f), 0.0f, 300.0f);
    // A ship linked to the queen is not part of the command on her.
    queen->contacts[0].object = a;
    queen->contactCount = 1;
    run();
    gun->commandFire(b);
    EXPECT_EQ(gun->assignedTargets, (std::vector<game::GameObject*>{b, a}));
    gun->commandFire(queen);
    EXPECT_EQ(gun->assignedTargets, std::vector<game::GameObject*>{queen});
    EXPECT_TRUE(attacks(*queen, *gun));
    EXPECT_FALSE(attacks(*a, *gun));
    EXPECT_FALSE(attacks(*b, *gun));
    EXPECT_EQ(gun->commandTarget, queen);
    // Commanding again onto the same queen lists the gun once.
    gun->commandFire(queen);
    EXPECT_EQ(queen->attackers.size(), 1u);
}

TEST_F(WeaponCommandsTest, WeaponKindsHookInToAimAndToTakeTheShot) {
    ship = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    auto* beam = ship->mount(new AimingWeapon(ship, &spec));
    TestShip* a = enemy(Point(0.0f, 1500.0f));
    TestShip* b = enemy(Point(300.0f, 1500.0f));
    link(a, b);
    auto* queen = new TestShip(*layer_, game::UNIT_ENEMY_QUEEN, Point(-2000.0f, 2000.0f), 0.0f, 300.0f);
    run();
    // The aim point is the first collected ship's, or the queen's.
    beam->commandFire(b);
    EXPECT_EQ(beam->aimPoint, b->getPosition());
    beam->commandFire(queen);
    EXPECT_EQ(beam->aimPoint, queen->getPosition());
    // The shot is taken at the first target; when it is out the charge is spent.
    beam->commandFire(a);
    ticks(2);
    EXPECT_EQ(beam->lastTarget, a);
    EXPECT_FALSE(beam->commandReady);
    EXPECT_EQ(beam->charges, 1);
    tick();
    EXPECT_TRUE(beam->commandReady);
    EXPECT_EQ(beam->charges, 0);
    EXPECT_FLOAT_EQ(beam->lastShotTime, game::battleClock);
    EXPECT_FLOAT_EQ(beam->chargeRegenSince, game::battleClock);
}

TEST_F(WeaponCommandsTest, DeadTargetsAreSkippedAndLeftAndTheCommandEndsWithNoneLeft) {
    game::TurretBasic* gun = heavyGun();
    // Behind the gun: the head needs time to come round.
    TestShip* a = enemy(Point(0.0f, -1500.0f));
    TestShip* b = enemy(Point(200.0f, -1500.0f));
    link(a, b);
    run();
    gun->commandFire(a);
    tick();
    a->kill();
    tick();
    EXPECT_EQ(gun->assignedTargets, std::vector<game::GameObject*>{b});
    EXPECT_FALSE(attacks(*a, *gun));
    EXPECT_FALSE(gun->commandReady);
    b->kill();
    tick();
    EXPECT_TRUE(gun->commandReady);
    EXPECT_TRUE(gun->assignedTargets.empty());
    EXPECT_EQ(gun->shotsFired, 0);
    EXPECT_EQ(gun->charges, 1);
}

TEST_F(WeaponCommandsTest, ChargesDoNotComeBackWhileDisabled) {
    game::TurretBasic* gun = heavyGun();
    run();
    gun->charges = 0;
    gun->chargeRegenSince = game::battleClock;
    ticks(120);
    const double progress = gun->chargeRegenProgress;
    EXPECT_NEAR(progress, 1.0f, 0.02f);
    gun->setDisabled(true);
    ticks(120);
    EXPECT_DOUBLE_EQ(gun->chargeRegenProgress, progress);
    EXPECT_EQ(gun->charges, 0);
}

TEST_F(WeaponCommandsTest, TheQueueRunsOneCommandPerSpacingWhenReady) {
    game::TurretBasic* gun = heavyGun();
    TestShip* mover = enemy(Point(0.0f, 3000.0f));
    run();
    EXPECT_FLOAT_EQ(gun->commandSpacing, 0.5f);
    game::WeaponCommand first;
    first.kind = 7;
    first.id = 1;
    first.target = mover;
    game::WeaponCommand second;
    second.id = 2;
    second.targetPoint = Point(5.0f, 6.0f);
    gun->commandQueue = {first, second};
    gun->lastCommandTime = game::battleClock;

    // Queued commands follow their targets while they wait.
    mover->setPositionAndAngle(Point(100.0f, 3000.0f), 0.0f);
    testing_support::LogCapture log;
    tick();
    EXPECT_EQ(gun->commandQueue.size(), 2u);
    EXPECT_EQ(gun->commandQueue.front().targetPoint, Point(100.0f, 3000.0f));
    // After the spacing the oldest runs and the weapon is busy.
    ticks(60);
    EXPECT_EQ(gun->commandQueue.size(), 1u);
    EXPECT_TRUE(gun->commandPending);
    EXPECT_EQ(gun->commandPoint, Point(100.0f, 3000.0f));
    EXPECT_TRUE(log.contains("EXECUTING COMMAND"));
    // The next waits for the weapon to be ready (its command finds no target and ends), then for the spacing.
    gun->commandPending = false;
    ticks(59);
    EXPECT_EQ(gun->commandQueue.size(), 1u);
    ticks(2);
    EXPECT_TRUE(gun->commandQueue.empty());
    EXPECT_EQ(gun->commandPoint, Point(5.0f, 6.0f));

    // The base part only logs what it executes.
    testing_support::LogCapture baseLog;
    gun->ShipPart::executeCommand(first);
    EXPECT_TRUE(baseLog.contains("executing_command: 7"));
}

TEST_F(WeaponCommandsTest, CancellingGivesAChargeBackOnlyForAQueuedCommand) {
    game::TurretBasic* gun = heavyGun();
    run();
    game::WeaponCommand command;
    command.id = 4;
    // An empty queue: nothing, no charge.
    gun->charges = 0;
    gun->cancelCommand(command);
    EXPECT_EQ(gun->charges, 0);
    // Queued: out, and one charge back, never above the most.
    game::WeaponCommand other;
    other.id = 5;
    gun->commandQueue = {other, command};
    gun->cancelCommand(gun->commandQueue.back());
    ASSERT_EQ(gun->commandQueue.size(), 1u);
    EXPECT_EQ(gun->commandQueue.front().id, 5);
    EXPECT_EQ(gun->charges, 1);
    gun->cancelCommand(other);
    EXPECT_TRUE(gun->commandQueue.empty());
    EXPECT_EQ(gun->charges, 1);
}

}  // namespace
