// Fleet positioning on the test display: once the loading screen has gone the
// battle is frozen and the mothership's outline ring waits transparent, its
// counter at 0.
#include <gtest/gtest.h>

#include "FixtureBattleGl.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/units/MotherShip.h"

namespace {

using FleetPositioningGlTest = battle_gl_test::FixtureBattleGlTest;

TEST_F(FleetPositioningGlTest, MothershipRingStartsTransparent) {
    game::GameLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(game::BattleState, game::battleStateFrozen);
    auto* mother = dynamic_cast<game::MotherShip*>(game::getMotherShip());
    ASSERT_NE(mother, nullptr);
    ASSERT_NE(mother->outlineRing(), nullptr);
    EXPECT_EQ(mother->outlineRing()->getOpacity(), 0);
    EXPECT_EQ(mother->outlineRingCounter, 0);
    // The ring follows the ship while the battle is frozen.
    EXPECT_EQ(mother->outlineRing()->getPosition(), mother->getPosition());
}

}  // namespace
