/*
 * Gathers the objects linked to a ship by a stack-driven walk, leaving it to a visit callback to
 * say whether each one is new; the second function supplies that callback from a set of its own.
 */
#include "game/battle/SwarmWalk.h"

#include <algorithm>
#include <unordered_set>

#include "game/battle/AIObject.h"

namespace game {

void walkLinkedSwarm(GameObject* ship, const std::function<bool(GameObject&)>& visit, std::vector<GameObject*>& out) {
    if (ship == nullptr) {
        return;
    }
    // Links are pushed last-first so they are met in their order, as a
    // recursive walk would meet them.
    std::vector<GameObject*> pending{ship};
    while (!pending.empty()) {
        GameObject* current = pending.back();
        pending.pop_back();
        // Marks are tested on popping, since a ship linked from several others can be on the stack
        // more than once; this also ends cycles.
        if (!visit(*current)) {
            continue;
        }
        if (!isObjectGone(current)) {
            out.push_back(current);
        }
        const AIObject* unit = current->asAIObject();
        if (unit == nullptr) {
            continue;
        }
        // The clamp keeps the index inside the contacts array.
        const int32_t count = std::clamp(unit->contactCount, 0, AIObject::maxContacts);
        for (int32_t i = count - 1; i >= 0; --i) {
            if (AIObject* linked = unit->contacts[static_cast<std::size_t>(i)].object) {
                pending.push_back(linked);
            }
        }
    }
}

void collectLinkedSwarm(GameObject* ship, std::vector<GameObject*>& out) {
    std::unordered_set<const GameObject*> visited;
    walkLinkedSwarm(
        ship, [&visited](GameObject& each) { return visited.insert(&each).second; }, out);
}

}  // namespace game
