/*
 * Gives each fleet test a started battle with a HUD that notes the ships' calls as strings for
 * comparison. SetUp puts the short recharge duration in the shared balance before the battle
 * starts, then hooks in the HUD and finds the ships by their order in playerShips; TearDown takes
 * this apart in reverse.
 */
#include "FleetTestSupport.h"

#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/shell/DifficultyBalance.h"
#include "game/units/FrigateShip.h"
#include "game/units/MotherShip.h"

namespace fleet_test {

void FleetHud::showBattleMessage(const std::string& text, float seconds) {
    // The seconds lose their fraction, so 2.0 is recorded as "destroyer lost/2".
    messages.push_back(text + "/" + std::to_string(static_cast<int>(seconds)));
}

void FleetHud::setRepairSwitch(bool on) { calls.push_back(on ? "repair switch on" : "repair switch off"); }

void FleetHud::setAttackSwitch(bool on) { calls.push_back(on ? "attack switch on" : "attack switch off"); }

void FleetTest::SetUp() {
    game::DifficultyBalance& balance = game::difficultyBalance();
    savedCoreDuration_ = balance.POWER_CORE_RECHARGE_DURATION;
    balance.POWER_CORE_RECHARGE_DURATION = coreSeconds;
    battle = std::make_unique<battle_fixture::SetupBattle>();
    battle->start();
    battle->layer().hud = &hud;
    mother = dynamic_cast<game::MotherShip*>(battle->layer().playerShips.at(0));
    frigate = dynamic_cast<game::FrigateShip*>(battle->layer().playerShips.at(1));
    second = dynamic_cast<game::FrigateShip*>(battle->layer().playerShips.at(2));
    ASSERT_NE(mother, nullptr);
    ASSERT_NE(frigate, nullptr);
    ASSERT_NE(second, nullptr);
}

void FleetTest::TearDown() {
    if (battle != nullptr) {
        // The layer lets go of the HUD first, since it is a member of the test and not the
        // battle's own.
        battle->layer().hud = nullptr;
    }
    battle.reset();
    game::difficultyBalance().POWER_CORE_RECHARGE_DURATION = savedCoreDuration_;
}

void FleetTest::runFor(float seconds) { battle->runUntil(game::battleClock + seconds); }

}  // namespace fleet_test
