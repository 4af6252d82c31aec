#pragma once
// How a battle is fought in a star system of the galaxy: the battle's set-up
// reads the star system GameState holds as current (the one the fleet
// deployed into, or the test battle's) through battleServices().describeSystem,
// and the sprite-sheet build reads its queens' strains through
// textureBankServices().currentSystemQueens; the battle loading window
// prepares the system's mission (its planet, the fleet's start) through
// battleLoadingServices().createMissionData. Registered once at start-up.

namespace game {

void registerGalaxyBattleServices();

}  // namespace game
