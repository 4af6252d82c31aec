/*
 * Numbers the star systems and keeps each one's lists of neighbours, queens and drones. The lists
 * hold plain pointers that are compared by id, not by address, so a second object with an id
 * already listed is turned away. Ids come from one counter shared by all systems, which the
 * constructor advances and loading can move. Adding a queen can also stamp the turn of the visit,
 * read from the player through the owning galaxy. Apart from the lists, a single random draw
 * decides whether a system yields fuel or metal.
 */
#include "game/galaxy/StarSystemData.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GalaxyLimits.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

namespace {
// Holds the last id given out, not the next one, hence the plus and minus one in the two
// accessors: setting the next id to 8 stores 7, and the constructor's increment then yields 8.
int32_t systemCounter = 0;
}  // namespace

StarSystemData::StarSystemData() : systemId(++systemCounter) {
    type = GalaxyObjectStarSystem;
}

// Gives back the reference updateSprite took on each marker node. The slots are still null for a
// system that never drew its marker.
StarSystemData::~StarSystemData() {
    for (engine::Node* node : homeMarker) {
        if (node != nullptr) {
            node->release();
        }
    }
}

int32_t StarSystemData::peekSystemCounter() {
    return systemCounter + 1;
}

void StarSystemData::setSystemCounter(int32_t next) {
    systemCounter = next - 1;
}

int32_t StarSystemData::ownerTurn() const {
    if (owningGalaxy == nullptr || owningGalaxy->owningPlayer == nullptr) {
        return 0;
    }
    return owningGalaxy->owningPlayer->turnCount;
}

void StarSystemData::addNeighbour(StarSystemData* system, bool force) {
    if (system == nullptr || system->systemId == systemId) {
        return;
    }
    const bool listed = std::any_of(neighbours.begin(), neighbours.end(),
                                    [system](const StarSystemData* n) { return n->systemId == system->systemId; });
    if (listed) {
        return;
    }
    // The distance counts only for links that are not forced, and the limit itself is allowed: a
    // system exactly 2000 away is linked.
    if (!force && position.distanceTo(system->position) > maxNeighbourDistance) {
        return;
    }
    neighbours.push_back(system);
}

void StarSystemData::addQueen(GalaxyQueen* queen, bool keepVisitTurn) {
    if (queen == nullptr) {
        return;
    }
    if (static_cast<int32_t>(queens.size()) >= maxQueensPerSystem) {
        logMessage("TOO MANY QUEEN ON SYSTEM!");
    }
    for (const GalaxyQueen* listed : queens) {
        if (listed->queenId == queen->queenId) {
            logMessage("DUPLICATE QUEEN ADD!!");
            return;
        }
    }
    logMessage("ADDING QUEEN_ID: %d  TO_SYSTEM: %s", queen->queenId, name.c_str());
    queens.push_back(queen);
    // A refused duplicate has returned before this point, so it does not change the visit turn
    // either.
    if (!keepVisitTurn) {
        lastQueenVisitTurn = ownerTurn();
    }
}

void StarSystemData::removeQueen(const GalaxyQueen* queen) {
    const auto found = std::find_if(queens.begin(), queens.end(), [queen](const GalaxyQueen* listed) {
        // A null queen matches nothing and so ends in the log line below instead of being
        // dereferenced.
        return queen != nullptr && listed->queenId == queen->queenId;
    });
    if (found == queens.end()) {
        logMessage("QUEEN WAS NOT IN THIS SYSTEM!");
        return;
    }
    queens.erase(found);
}

void StarSystemData::addDrone(GalaxyWeapon* drone) {
    if (drone == nullptr) {
        return;
    }
    for (const GalaxyWeapon* listed : drones) {
        if (listed->objectId == drone->objectId) {
            logMessage("DRONE ALREADY IN SYSTEM!");
            return;
        }
    }
    drones.push_back(drone);
}

void StarSystemData::removeDrone(const GalaxyWeapon* drone) {
    for (std::size_t i = 0; drone != nullptr && i < drones.size(); ++i) {
        if (drones[i]->objectId == drone->objectId) {
            logMessage("ERASE GALAXY WEAPON FROM INDEX: %d", static_cast<int>(i));
            drones.erase(drones.begin() + static_cast<std::ptrdiff_t>(i));
            // Leaving at once is enough because addDrone admits each object id once, and it avoids
            // going on with an index that the erase has shifted.
            return;
        }
    }
}

void StarSystemData::rollResourceValues(engine::RandomGenerator& random) {
    const DifficultyBalance& balance = difficultyBalance();
    const float x = random.nextFraction();
    // Both yields are cleared first, so a repeated roll cannot leave the system with fuel and
    // metal at once.
    maxFuelExtraction = -1.0f;
    maxMetalExtraction = -1.0f;
    // The top part of the draw's range means fuel: with a probability of 0.25, a draw of 0.75 or
    // more does. The yield then runs linearly with size, so bounds of 100 and 300 and a scaler of
    // 0.5 give 200.
    if (static_cast<double>(x) >= 1.0 - static_cast<double>(balance.PROBABILITY_OF_FUEL_SYSTEM)) {
        maxFuelExtraction =
            balance.MIN_FUEL_PER_PLANET + (balance.MAX_FUEL_PER_PLANET - balance.MIN_FUEL_PER_PLANET) * sizeScaler;
    } else {
        maxMetalExtraction =
            balance.MIN_RESOURCE_METAL_PER_PLANET +
            (balance.MAX_RESOURCE_METAL_PER_PLANET - balance.MIN_RESOURCE_METAL_PER_PLANET) * sizeScaler;
    }
    logMessage("RESOURCE STSTEM WITH VALUES RES: %f FUEL: %f", static_cast<double>(maxMetalExtraction),
               static_cast<double>(maxFuelExtraction));
}

}  // namespace game
