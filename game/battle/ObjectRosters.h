#pragma once
// Shorter lists of the battle's objects for the scans that run for many units
// and want few kinds: a turret of the player looks only at enemy ships and
// queens, a turret of the enemy only at ships on the player's side, and a
// swarm ship's neighbour scan never at bullets, mounted parts, missiles or
// (unless it avoids them) other swarm ships. Each list keeps the order of
// GameLayer::objects, so a scan over it finds what a scan over every object
// finds, in the same order; the scans still test each object as before
// (alive, type), the lists only leave out what can never pass.
//
// The lists are made on first use after the object list changed size or a
// new tick began (invalidate), in one walk over the objects. Main thread
// only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

class GameObject;

class ObjectRosters {
public:
    // The tick begins: whatever changed since is taken in at the next use.
    void invalidate() { stale_ = true; }

    // Ship types of the player's side (isShipType and isPlayerSideType).
    const std::vector<GameObject*>& playerSideShips(const std::vector<GameObject*>& objects);
    // Ship types of the enemy (swarm ships and queens).
    const std::vector<GameObject*>& enemyShips(const std::vector<GameObject*>& objects);
    // Every type a neighbour scan may consider but swarm ships; and where
    // each of them stands in `objects`.
    const std::vector<GameObject*>& neighboursButSwarm(const std::vector<GameObject*>& objects);
    const std::vector<uint32_t>& neighboursButSwarmOrder(const std::vector<GameObject*>& objects);

private:
    void refresh(const std::vector<GameObject*>& objects);

    bool stale_ = true;
    std::size_t builtFor_ = 0;
    std::vector<GameObject*> playerSideShips_;
    std::vector<GameObject*> enemyShips_;
    std::vector<GameObject*> neighboursButSwarm_;
    std::vector<uint32_t> neighboursButSwarmOrder_;
};

// Types a neighbour scan never considers: bullets, mounted parts, queen
// reactors, missiles.
bool isNeverNeighbourType(int unitType);

}  // namespace game
