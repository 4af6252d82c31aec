// A generated queen deployed by the battle's own set-up: she waits at her
// start point until the battle starts, then moves along her path toward her
// attack point and stops there with her bays open.
#include <gtest/gtest.h>

#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/SteeringMath.h"
#include "game/units/EnemyQueen.h"
#include "game/units/QueenShipSpawner.h"
#include "support/SetupBattle.h"

namespace {

using engine::Point;

TEST(EnemyQueenSetupTest, SheWaitsAtHerStartThenStopsAtHerAttackPoint) {
    battle_fixture::SetupBattle battle;
    battle.start();
    ASSERT_EQ(game::liveQueens.size(), 1u);
    auto* queen = dynamic_cast<game::EnemyQueen*>(game::liveQueens.front());
    ASSERT_NE(queen, nullptr);
    EXPECT_FALSE(queen->holding);
    EXPECT_EQ(queen->targetObject, game::getMotherShip());
    ASSERT_FALSE(queen->pathPoints.empty());
    EXPECT_EQ(queen->pathPoints.back(), queen->attackPosition);
    EXPECT_LT(game::distanceBetween(queen->getPosition(), queen->startPoint), 1.0f);

    const float startGap = game::distanceBetween(queen->startPoint, queen->attackPosition);
    ASSERT_GT(startGap, queen->awarenessRange + 1000.0f);
    battle.runUntil(25.0f);
    const Point stopped = queen->getPosition();
    const float gap = game::distanceBetween(stopped, queen->attackPosition);
    EXPECT_LT(gap, queen->awarenessRange + 50.0f);
    EXPECT_GT(gap, queen->awarenessRange - 500.0f);
    battle.runUntil(30.0f);
    EXPECT_LT(game::distanceBetween(queen->getPosition(), stopped), 5.0f);
    // Close to her attack point her bays are open.
    EXPECT_TRUE(queen->atAttackPoint);
    ASSERT_FALSE(queen->spawners.empty());
    EXPECT_TRUE(queen->spawners.front()->doorsOpen);
}

}  // namespace
