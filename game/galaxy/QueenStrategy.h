#pragma once
// The queens' planning run, once a turn at the start of the queen phase:
// system by system (in a shuffled order) a queen fleet at its target may
// split, evolve or grow, and a fleet on its way moves one system towards its
// target when nothing holds it (drones, an extraction fort) and the next
// system is empty. The chances come from the difficulty balance scaled by
// difficultyRamp; the fleet size limit is maxQueenFleetClass. Draws come from
// the game generator. Main thread only.

namespace game {

class GalaxyData;
class PlayerProfile;

void runQueenStrategy(GalaxyData& galaxy, const PlayerProfile& player);

}  // namespace game
