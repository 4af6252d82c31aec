#pragma once
// The mothership and destroyer tests: the set-up battle (the fixture fleet of
// a mothership and two destroyers) with a HUD that records what the ships
// tell it and answers what they ask (held keys, drag direction, hovered part).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/battle/BattleHud.h"
#include "support/SetupBattle.h"

namespace game {
class FrigateShip;
class MotherShip;
}  // namespace game

namespace fleet_test {

class FleetHud : public game::PlainBattleHud {
public:
    void showBattleMessage(const std::string& text, float seconds) override;
    bool isKeyHeld(int gameKeyCode) const override { return gameKeyCode == 1005 && ctrlHeld; }
    engine::Point facingDragDirection() const override { return dragDirection; }
    void setRepairSwitch(bool on) override;
    void setAttackSwitch(bool on) override;
    void announceCoreReady() override { calls.push_back("core ready"); }
    void coreCommandSpent(int kind) override { calls.push_back("command " + std::to_string(kind)); }
    void hideCoreChargeReminder() override { calls.push_back("hide reminder"); }
    game::GameObject* hoveredPart(float& highlight) const override {
        highlight = hoverHighlight;
        return hovered;
    }

    // "text/seconds" per message.
    std::vector<std::string> messages;
    std::vector<std::string> calls;
    bool ctrlHeld = false;
    engine::Point dragDirection;
    game::GameObject* hovered = nullptr;
    float hoverHighlight = 0.0f;
};

class FleetTest : public ::testing::Test {
protected:
    static constexpr float coreSeconds = 2.0f;

    void SetUp() override;
    void TearDown() override;

    // Runs until `seconds` more of battle time have passed.
    void runFor(float seconds);

    std::unique_ptr<battle_fixture::SetupBattle> battle;
    FleetHud hud;
    game::MotherShip* mother = nullptr;
    // The destroyers of fleet slots 0 (whole) and 1.
    game::FrigateShip* frigate = nullptr;
    game::FrigateShip* second = nullptr;

private:
    float savedCoreDuration_ = 0.0f;
};

}  // namespace fleet_test
