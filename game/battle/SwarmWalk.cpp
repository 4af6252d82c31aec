#include "game/battle/SwarmWalk.h"

#include <algorithm>
#include <unordered_set>

#include "game/battle/AIObject.h"

namespace game {

void collectLinkedSwarm(GameObject* ship, std::vector<GameObject*>& out) {
    if (ship == nullptr) {
        return;
    }
    // An explicit stack: a long chain of links cannot exhaust the call stack.
    // Links are pushed last-first so they are met in their order, as a
    // recursive walk would meet them.
    std::unordered_set<const GameObject*> visited;
    std::vector<GameObject*> pending{ship};
    while (!pending.empty()) {
        GameObject* current = pending.back();
        pending.pop_back();
        if (!visited.insert(current).second) {
            continue;
        }
        if (!isObjectGone(current)) {
            out.push_back(current);
        }
        const AIObject* unit = current->asAIObject();
        if (unit == nullptr) {
            continue;
        }
        const int32_t count = std::clamp(unit->contactCount, 0, AIObject::maxContacts);
        for (int32_t i = count - 1; i >= 0; --i) {
            AIObject* linked = unit->contacts[static_cast<std::size_t>(i)].object;
            if (linked != nullptr && visited.count(linked) == 0) {
                pending.push_back(linked);
            }
        }
    }
}

}  // namespace game
