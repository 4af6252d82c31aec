#include "game/galaxy/GalaxyData.h"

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
                queen->currentSystem = system;
            }
        }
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

StarSystemData* GalaxyData::systemById(int32_t id) const {
    const auto found = idMap.find(id);
    return found != idMap.end() ? found->second : nullptr;
}

}  // namespace game
