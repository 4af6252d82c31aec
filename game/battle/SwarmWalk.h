#pragma once
// The connected swarm of a ship: every ship reachable through the swarm links
// (AIObject::contacts, up to four per ship, rebuilt by the think batch), in
// the order a depth-first walk from the ship meets them, following each
// ship's links in their order. Dead and removed ships are walked through but
// not collected; each ship is met once. The walk keeps its own marks, so no
// ship state changes and no marks need clearing. Main thread only.

#include <vector>

namespace game {

class GameObject;

// Appends the swarm of `ship` (itself first, when alive) to `out`.
void collectLinkedSwarm(GameObject* ship, std::vector<GameObject*>& out);

}  // namespace game
