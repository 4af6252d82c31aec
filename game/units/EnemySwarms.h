#pragma once
// The battle's once-a-second grouping of the enemy's swarm ships: which
// ships guard which queen (her guardShips) and where each of her strains
// gathers (her strainCentres), and the swarms the ships' links form. Every
// swarm takes the object id of its first ship in list order, and each of its
// ships shares the swarm's member list. Registered as
// battleServices().groupSwarms (BattleUnitServices.h). Main thread only.

#include <vector>

namespace game {

class AIObject;
class GameObject;

// Gathers the guards of the live queens among `objects` from `ships` and
// numbers the swarms of `ships`; returns the swarms, each a list of ships.
std::vector<std::vector<AIObject*>> groupSwarms(const std::vector<GameObject*>& objects,
                                                const std::vector<AIObject*>& ships);

}  // namespace game
