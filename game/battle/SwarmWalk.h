#pragma once
// The connected swarm of a ship: every ship reachable through the swarm links
// (AIObject::contacts, up to four per ship, rebuilt by the think batch), in
// the order a depth-first walk from the ship meets them, following each
// ship's links in their order. Dead and removed ships are walked through but
// not collected; each ship is met once. The walk uses an explicit stack, so a
// long chain of links costs no call depth. Main thread only.

#include <functional>
#include <vector>

namespace game {

class GameObject;

// Appends the swarm of `ship` (itself first, when alive) to `out`. The walk
// keeps its own marks, so no ship state changes and no marks need clearing.
void collectLinkedSwarm(GameObject* ship, std::vector<GameObject*>& out);

// The same walk with the caller's marks: `visit` marks a ship and answers
// true, or answers false for a ship marked before, which is then neither
// collected nor walked through.
void walkLinkedSwarm(GameObject* ship, const std::function<bool(GameObject&)>& visit, std::vector<GameObject*>& out);

}  // namespace game
