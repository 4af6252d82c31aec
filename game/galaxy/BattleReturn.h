#pragma once
// The galaxy side of a battle's way out: the player's retreat to a
// neighbouring system (chosen on the map or forced by the battle), and the
// outcome the battle left in the profile (pending experience, fuel and metal
// to add, the retreat flag) applied once the map is back. The galaxy map
// window calls these; they work on its turn flow and warp. Main thread only.

namespace game {

class GalaxyTurnFlow;
class PlayerWarp;
class StarSystemData;

// The neighbour of the fleet's system nearest the system it came from
// (PREV_SYSTEM_ID), or a random neighbour when it came from none or from a
// system that no longer exists. Null (logged) when the system has no neighbour.
StarSystemData* chooseRetreatSystem(GalaxyTurnFlow& flow);
// Flies the fleet straight to the system at once. A retreat chosen on the
// map (the profile's retreat flag clear) costs RETREAT_XP_COST experience.
void retreatTo(GalaxyTurnFlow& flow, PlayerWarp& warp, StarSystemData& target);
// Applies the stored outcome once: fuel and metal are added and cleared,
// queens that fled the battle retreat, a retreated fleet leaves the system;
// then the campaign is saved. True when the fleet retreated.
bool afterBattle(GalaxyTurnFlow& flow, PlayerWarp& warp);

}  // namespace game
