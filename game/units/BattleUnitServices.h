#pragma once
// Registers what the battle asks of the player's fleet and the enemy's
// swarms: the makers the pooled kinds (bullets, swarm ships) give each new
// layer's object pool, the flagship (MotherShip) and the destroyers
// (FrigateShip) the set-up deploys from the profile's designs, and the
// once-a-second grouping of the swarm ships (EnemySwarms.h). The game does it
// once at start-up; the tests' headless battles do it as they start a layer.

namespace game {

void registerBattleUnits();

}  // namespace game
