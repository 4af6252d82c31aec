/*
 * Holds the galaxy's entity lists together: teardown, unlisting, queen placement and system
 * look-ups. Systems and entities point at each other with plain pointers, so taking one out means
 * clearing the links on both sides. Look-ups walk the systems in list order, except the one by id,
 * which relies on the id map.
 */
#include "game/galaxy/GalaxyData.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyResourceShip.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "game/galaxy/StarSystemData.h"

namespace game {

namespace {
// A queen sits in a system when it is strictly closer than this.
constexpr float queenSystemRadius = 240.0f;

template <class T>
void eraseFrom(std::vector<T*>& list, const T* entry) {
    // Drops each copy of the pointer and leaves the object alive; a pointer that is not listed
    // changes nothing.
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
}

template <class T>
void deleteAll(std::vector<T*>& list) {
    for (T* entry : list) {
        delete entry;
    }
    list.clear();
}
}  // namespace

GalaxyData::GalaxyData() = default;

GalaxyData::~GalaxyData() {
    deleteSystems();
    deleteAll(queens);
    deleteAll(resourceShips);
    deleteAll(weapons);
    engine::logMessage("GALAXY DATA DELETED");
}

void GalaxyData::deleteSystems() {
    deleteAll(systems);
    // The id map and the points of interest hold the same pointers as the system list, so they
    // must be emptied along with it.
    idMap.clear();
    pointsOfInterest.clear();
}

void GalaxyData::releaseQueenIcons() {
    for (GalaxyQueen* queen : queens) {
        queen->releaseIcon();
    }
}

void GalaxyData::assignQueensToSystems() {
    for (StarSystemData* system : systems) {
        system->queens.clear();
        for (GalaxyQueen* queen : queens) {
            if (queen->position.distanceTo(system->position) < queenSystemRadius) {
                system->queens.push_back(queen);
                // Written only on a match, so a queen outside the radius of each system keeps the
                // current system it had.
                queen->currentSystem = system;
            }
        }
    }
}

void GalaxyData::detach(GalaxyObject& object) {
    switch (object.type) {
        case GalaxyObjectQueen: {
            auto& queen = static_cast<GalaxyQueen&>(object);
            eraseFrom(queens, &queen);
            if (queen.currentSystem != nullptr) {
                queen.currentSystem->removeQueen(&queen);
            }
            // A queen near two systems may be listed in both: no list keeps it.
            for (StarSystemData* system : systems) {
                eraseFrom(system->queens, &queen);
            }
            break;
        }
        case GalaxyObjectResourceShip: {
            auto& ship = static_cast<GalaxyResourceShip&>(object);
            eraseFrom(resourceShips, &ship);
            // The link is cleared only while it still names this ship; if the system has since
            // been given another ship, that link survives.
            if (ship.parentSystem != nullptr && ship.parentSystem->resourceShip == &ship) {
                ship.parentSystem->resourceShip = nullptr;
            }
            break;
        }
        case GalaxyObjectDrone: {
            auto& drone = static_cast<GalaxyWeapon&>(object);
            eraseFrom(weapons, &drone);
            if (StarSystemData* system = drone.targetSystem()) {
                system->removeDrone(&drone);
            }
            engine::logMessage("REMOVED GALAXY DRONE!: %d", drone.objectId);
            break;
        }
        default:
            break;
    }
}

StarSystemData* GalaxyData::homeSystem() const {
    for (StarSystemData* system : systems) {
        if (system->isStartSystem) {
            return system;
        }
    }
    return nullptr;
}

StarSystemData* GalaxyData::nearestSystem(engine::Point at) const {
    StarSystemData* nearest = nullptr;
    float best = 0.0f;
    for (StarSystemData* system : systems) {
        const float dx = system->position.x - at.x;
        const float dy = system->position.y - at.y;
        // Squared distances order the same way as real ones, so no root is needed: offsets (3, 4)
        // and (6, 0) compare as 25 and 36.
        const float d = dx * dx + dy * dy;
        // The null test accepts the first system whatever best holds; the strict comparison then
        // keeps the earlier of two equals.
        if (nearest == nullptr || d < best) {
            nearest = system;
            best = d;
        }
    }
    return nearest;
}

StarSystemData* GalaxyData::systemById(int32_t id) const {
    const auto found = idMap.find(id);
    return found != idMap.end() ? found->second : nullptr;
}

}  // namespace game
