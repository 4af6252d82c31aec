// Target choice and the scans of AIObject: neighbours, contacts, the target
// planet. Main thread; swarm ships run them from the tick's think batch.
#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "game/battle/AIObject.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitTypePredicates.h"

namespace game {

using engine::Point;

namespace {

constexpr float planetCheckSeconds = 0.5f;
constexpr float planetAvoidanceEnds = 5000.0f;
constexpr float queenMarginAgainstPlayers = 2000.0f;
constexpr float rememberDamageSeconds = 5.0f;

bool neverNeighbour(int32_t type) {
    switch (type) {
        case UNIT_FRIENDLY_BULLET:
        case UNIT_ENEMY_BULLET:
        case UNIT_SHIP_PART_TURRET_BASIC:
        case UNIT_SHIP_PART_TURRET_MISSILE:
        case UNIT_SHIP_PART_ENGINE:
        case UNIT_SHIP_PART_REACTOR:
        case UNIT_SHIP_PART_TURRET_LASER:
        case UNIT_QUEEN_REACTOR:
        case UNIT_MISSILE_FRIENDLY: return true;
        default: return false;
    }
}


// Both have a target, and they differ (or agree when `same`).
bool targetsCompare(const AIObject& a, const AIObject& b, bool same) {
    if (a.target == nullptr || b.target == nullptr) {
        return false;
    }
    return (a.target == b.target) == same;
}

}  // namespace

bool AIObject::ignoresNeighbourType(int32_t type) const {
    if (neverNeighbour(type) || type < 0 || type >= UNITS_SIZE || avoidTypes[static_cast<std::size_t>(type)] == 0) {
        return true;
    }
    return unitType == UNIT_ENEMY_QUEEN && (type == UNIT_PLANET || type == UNIT_ENEMY_QUEEN);
}

bool AIObject::skipsNeighbour(const GameObject& other, const AIObject* otherUnit, const void* myStrain) const {
    const int32_t type = other.unitType;
    if (unitType == UNIT_ENEMY_RECON_SHIP && type == UNIT_ENEMY_RECON_SHIP && otherUnit != nullptr &&
        myStrain != nullptr && myStrain == otherUnit->strainIdentity()) {
        if (contactCount < 3 || isContact(other.objectId)) {
            return true;
        }
        if (!(isSupplyShip() && otherUnit->isSupplyShip()) && targetsCompare(*this, *otherUnit, true)) {
            return true;
        }
    }
    if (isSupplyShip() && &other == supplyDestination) {
        return true;
    }
    return type == unitType && orderState != 5 && other.orderState == 5;
}

float AIObject::neighbourMargin(const GameObject& other) const {
    float margin = awarenessRange;
    if (other.unitType == UNIT_PLANET) {
        margin += planetMargin;
    }
    if (unitType == UNIT_ENEMY_RECON_SHIP) {
        if (isPlayerShipType(other.unitType)) {
            margin = strainAttackRange() * 0.75f;
        } else if (other.unitType == UNIT_ASTEROID) {
            margin = other.radius;
        }
    }
    if (isPlayerShipType(unitType) && other.unitType == UNIT_ENEMY_QUEEN) {
        margin += queenMarginAgainstPlayers;
    }
    return margin;
}

int32_t AIObject::scanNeighbours() {
    neighbourCount = 0;
    GameLayer* layer = currentGameLayer;
    if (layer == nullptr) {
        return 0;
    }
    const Point position = getPosition();
    const void* myStrain = strainIdentity();
    for (GameObject* other : layer->objects) {
        if (other == this || isObjectGone(other) || ignoresNeighbourType(other->unitType)) {
            continue;
        }
        // Within the margin of its surface: centre distance below both radii
        // and the margin.
        const float margin = neighbourMargin(*other);
        const float reach = radius + other->radius + margin;
        if (!(reach > 0.0f) || !(squaredDistance(position, other->getPosition()) < reach * reach)) {
            continue;
        }
        if (!skipsNeighbour(*other, other->asAIObject(), myStrain)) {
            neighbours[static_cast<std::size_t>(neighbourCount)] = {other, margin};
            if (++neighbourCount >= maxNeighbours) {
                break;
            }
        }
    }
    return neighbourCount;
}

void AIObject::updateContacts() {
    if (isSupplyShip()) {
        return;
    }
    const std::array<Contact, maxContacts> before = contacts;
    const int32_t countBefore = contactCount;
    contactCount = 0;

    // The four smallest whole gaps; a later ship with an equal gap replaces
    // the earlier one.
    std::array<Contact, maxContacts> nearest{};
    int32_t found = 0;
    const float range = swarmAvoidanceDistance();
    const Point position = getPosition();
    const void* myStrain = strainIdentity();
    if (objectPool != nullptr && myStrain != nullptr && range > 0.0f) {
        for (AIObject* other : objectPool->enemyShips) {
            if (other == this || isObjectGone(other) || other->unitType != unitType ||
                other->strainIdentity() != myStrain || targetsCompare(*this, *other, false)) {
                continue;
            }
            // The gap to its surface is below the range.
            const float reach = range + radius + other->radius;
            const float squared = squaredDistance(position, other->getPosition());
            if (!(squared < reach * reach)) {
                continue;
            }
            const float gap = std::max(0.0f, std::sqrt(squared) - radius - other->radius);
            if (!(gap < range)) {
                continue;
            }
            const auto key = static_cast<int32_t>(gap);
            auto end = nearest.begin() + found;
            auto same = std::find_if(nearest.begin(), end, [key](const Contact& c) { return c.gapKey == key; });
            if (same != end) {
                same->object = other;
                continue;
            }
            if (found < maxContacts) {
                ++found;
            } else if (key >= nearest[maxContacts - 1].gapKey) {
                continue;
            }
            // Sorted insert over the last (or the evicted largest) entry.
            auto at = std::upper_bound(nearest.begin(), nearest.begin() + found - 1, key,
                                       [](int32_t k, const Contact& c) { return k < c.gapKey; });
            std::move_backward(at, nearest.begin() + found - 1, nearest.begin() + found);
            *at = Contact{other, other->objectId, key, 0.0f, 0.0f};
        }
    }

    for (int32_t i = 0; i < found; ++i) {
        Contact contact = nearest[static_cast<std::size_t>(i)];
        contact.objectId = contact.object->objectId;
        contact.firstSeen = battleClock;
        contact.weight = 0.0f;
        for (int32_t j = 0; j < countBefore; ++j) {
            const Contact& old = before[static_cast<std::size_t>(j)];
            if (old.objectId == contact.objectId) {
                contact.firstSeen = old.firstSeen;
                contact.weight = old.weight;
                break;
            }
        }
        contacts[static_cast<std::size_t>(i)] = contact;
    }
    contactCount = found;
    contactUpdateTime = battleClock;
}

GameObject* AIObject::think() {
    if (home == nullptr) {
        return nullptr;
    }
    if (isSupplyShip()) {
        if (supplyDestination == nullptr) {
            std::vector<GameObject*> reactors;
            for (const AIObject* queen : liveQueens) {
                if (queen != nullptr) {
                    queen->collectReactors(reactors);
                }
            }
            if (!reactors.empty()) {
                supplyDestination = reactors[static_cast<std::size_t>(engine::gameRand()) % reactors.size()];
                target = supplyDestination;
            }
        }
        return supplyDestination;
    }

    GameLayer* layer = currentGameLayer;
    const bool onMothership = layer != nullptr && layer->allEnemiesOnMothership;
    const Point position = getPosition();
    if (isObjectGone(target) && layer != nullptr) {
        GameObject* nearest = nullptr;
        float best = 0.0f;
        for (AIObject* unit : layer->playerShips) {
            if (isObjectGone(unit)) {
                continue;
            }
            const Point offset = unit->getPosition() - position;
            const float squared = offset.x * offset.x + offset.y * offset.y;
            if (nearest == nullptr || squared < best) {
                nearest = unit;
                best = squared;
            }
        }
        if (onMothership) {
            target = layer->motherShip;
        } else if (nearest != nullptr) {
            target = nearest;
        }
    }
    if (target != nullptr && targetPlanet != nullptr && target->unitType != UNIT_PLANET &&
        target->unitType != UNIT_ASTEROID && !onMothership) {
        const float toPlanet = position.distanceTo(targetPlanet->getPosition()) - targetPlanet->radius;
        const float toTarget = position.distanceTo(target->getPosition()) - target->radius;
        if (toTarget > toPlanet || toTarget > chaseLimit) {
            target = targetPlanet;
        }
    }
    if (battleClock - lastDamageTime < rememberDamageSeconds && lastAttacker != nullptr) {
        target = lastAttacker;
    } else {
        for (int32_t i = 0; i < contactCount; ++i) {
            const AIObject* contact = contacts[static_cast<std::size_t>(i)].object;
            if (contact != nullptr && contact->lastAttacker != nullptr &&
                battleClock - contact->lastDamageTime < rememberDamageSeconds) {
                target = contact->lastAttacker;
                break;
            }
        }
    }
    return target;
}

void AIObject::checkTargetPlanet() {
    if (battleClock - lastPlanetCheckTime < planetCheckSeconds) {
        return;
    }
    lastPlanetCheckTime = battleClock;
    if (targetPlanet == nullptr) {
        return;
    }
    const float gap = getPosition().distanceTo(targetPlanet->getPosition()) - targetPlanet->radius;
    if (gap < planetAvoidanceEnds) {
        avoidTypes[UNIT_PLANET] = 0;
    }
    if (gap < 2.0f * radius) {
        deactivate();
    }
}

void AIObject::runBatchThink() {
    refreshSwarmLinks();
    updateContacts();
    think();
    scanNeighbours();
    if (!isSupplyShip()) {
        checkTargetPlanet();
    }
    targetGap = target != nullptr ? getPosition().distanceTo(target->getPosition()) - target->radius : 0.0f;
}

}  // namespace game
