// Target choice and the scans of AIObject: neighbours, contacts, the target
// planet. Main thread; swarm ships run them from the tick's think batch.
#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "game/battle/AIObject.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/ObjectRosters.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitTypePredicates.h"

namespace game {

using engine::Point;

namespace {

constexpr float planetCheckSeconds = 0.5f;
constexpr float planetAvoidanceEnds = 5000.0f;
constexpr float queenMarginAgainstPlayers = 2000.0f;
constexpr float rememberDamageSeconds = 5.0f;


// Both have a target, and they differ (or agree when `same`).
bool targetsCompare(const AIObject& a, const AIObject& b, bool same) {
    // A missing target makes the answer false for either value of `same`, so ships without a
    // target count neither as agreeing nor as differing.
    if (a.target == nullptr || b.target == nullptr) {
        return false;
    }
    return (a.target == b.target) == same;
}

}  // namespace

bool AIObject::ignoresNeighbourType(int32_t type) const {
    // The range tests must come before the lookup, as the type is used directly as an index into
    // avoidTypes.
    if (isNeverNeighbourType(type) || type < 0 || type >= UNITS_SIZE || avoidTypes[static_cast<std::size_t>(type)] == 0) {
        return true;
    }
    // Holds for a queen whatever its avoidTypes say.
    return unitType == UNIT_ENEMY_QUEEN && (type == UNIT_PLANET || type == UNIT_ENEMY_QUEEN);
}

// Leaves out units that pass the type and distance tests but should not push this one. It reads
// contactCount, the contacts and both targets, so these must be up to date before a scan.
bool AIObject::skipsNeighbour(const GameObject& other, const AIObject* otherUnit, const void* myStrain) const {
    const int32_t type = other.unitType;
    if (unitType == UNIT_ENEMY_RECON_SHIP && type == UNIT_ENEMY_RECON_SHIP && otherUnit != nullptr &&
        myStrain != nullptr && myStrain == otherUnit->strainIdentity()) {
        // Contacts already push the ship in steerEnemyShip and would count twice as neighbours.
        // With fewer than three contacts, every ship of the same strain is left out.
        if (contactCount < 3 || isContact(other.objectId)) {
            return true;
        }
        if (!(isSupplyShip() && otherUnit->isSupplyShip()) && targetsCompare(*this, *otherUnit, true)) {
            return true;
        }
    }
    // Avoiding its own destination would keep the supply ship from reaching it.
    if (isSupplyShip() && &other == supplyDestination) {
        return true;
    }
    // One-sided: a unit in another order state ignores a unit of its type in state 5, while the
    // one in state 5 still avoids it.
    return type == unitType && orderState != 5 && other.orderState == 5;
}

// The distance from surface to surface at which avoidance begins. Later cases build on or replace
// earlier ones: for a recon ship, player ships and asteroids replace the awareness range, while
// planets keep it plus planetMargin.
float AIObject::neighbourMargin(const GameObject& other) const {
    float margin = awarenessRange;
    if (other.unitType == UNIT_PLANET) {
        margin += planetMargin;
    }
    if (unitType == UNIT_ENEMY_RECON_SHIP) {
        if (isPlayerShipType(other.unitType)) {
            // An attack range of 1000 gives a margin of 750, so avoidance begins only once the
            // ship is well inside its attack range.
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
    // Cleared before the layer is checked, so a unit without a layer ends up with an empty list
    // and not an old one.
    neighbourCount = 0;
    GameLayer* layer = currentGameLayer;
    if (layer == nullptr) {
        return 0;
    }
    const Point position = getPosition();
    const void* myStrain = strainIdentity();
    // True once the list is full.
    const auto consider = [&](GameObject* other) {
        if (other == this || isObjectGone(other) || ignoresNeighbourType(other->unitType)) {
            return false;
        }
        // Within the margin of its surface: centre distance below both radii
        // and the margin.
        const float margin = neighbourMargin(*other);
        const float reach = radius + other->radius + margin;
        // A reach of zero or less is refused first, because squaring would hide its sign. The
        // negated comparisons also turn away values that are not numbers.
        if (!(reach > 0.0f) || !(squaredDistance(position, other->getPosition()) < reach * reach)) {
            return false;
        }
        if (skipsNeighbour(*other, other->asAIObject(), myStrain)) {
            return false;
        }
        // Lets the steering find the unit's compact copy in the pass; -1 stands for no body.
        const int32_t slot = other->motionBody != nullptr ? other->motionBody->slot : -1;
        neighbours[static_cast<std::size_t>(neighbourCount)] = {other, margin, slot};
        // The list takes units in walking order, not by distance. Once it is full the rest are not
        // looked at, so both walks below must visit units in the same order to give the same list.
        return ++neighbourCount >= maxNeighbours;
    };
    // Every object in the battle's order, as far as the list holds. Swarm
    // ships are the most of them: a unit that does not avoid them walks the
    // list without them; one that does takes them from the think batch's
    // index, where it finds the swarm ships near it (the margin of a swarm
    // ship is the awareness range), merged into the others by their order.
    const std::vector<GameObject*>& others = layer->rosters.neighboursButSwarm(layer->objects);
    const SwarmIndex* index = layer->activeSwarmIndex();
    if (!battleScanShortcuts || avoidTypes[UNIT_ENEMY_RECON_SHIP] == 0 || index == nullptr) {
        const bool withoutSwarm = battleScanShortcuts && avoidTypes[UNIT_ENEMY_RECON_SHIP] == 0;
        for (GameObject* other : withoutSwarm ? others : layer->objects) {
            if (consider(other)) {
                break;
            }
        }
        return neighbourCount;
    }
    thread_local std::vector<SwarmIndex::Entry> nearby;
    // Widened by the largest swarm ship radius so that no ship is missed; consider then makes the
    // exact test with each ship's own radius. Each thread reuses its own buffer.
    index->nearInObjectOrder(position, radius + index->largestRadius() + awarenessRange, nearby);
    const std::vector<uint32_t>& otherOrder = layer->rosters.neighboursButSwarmOrder(layer->objects);
    std::size_t o = 0;
    std::size_t s = 0;
    while (o < others.size() || s < nearby.size()) {
        // Others with orders 2 and 7 and a swarm ship with order 4 are visited as 2, 4, 7, just as
        // a walk over all objects would.
        const bool takeOther = s >= nearby.size() || (o < others.size() && otherOrder[o] < nearby[s].order);
        if (consider(takeOther ? others[o++] : nearby[s++].ship)) {
            break;
        }
    }
    return neighbourCount;
}

void AIObject::updateContacts() {
    if (isSupplyShip()) {
        return;
    }
    // Copied first because the loop at the end overwrites the contacts while it still looks up the
    // old ones.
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
    const auto visit = [&](AIObject* other) {
        // Ships chasing a different target are no contacts, but a ship without a target still
        // qualifies. The targets compared are those set before this call.
        if (other == this || isObjectGone(other) || other->unitType != unitType ||
            other->strainIdentity() != myStrain || targetsCompare(*this, *other, false)) {
            return;
        }
        // The gap to its surface is below the range.
        const float reach = range + radius + other->radius;
        const float squared = squaredDistance(position, other->getPosition());
        if (!(squared < reach * reach)) {
            return;
        }
        const float gap = std::max(0.0f, std::sqrt(squared) - radius - other->radius);
        if (!(gap < range)) {
            return;
        }
        // The fraction is cut off, so gaps of 12.3 and 12.9 share key 12 and take a single entry.
        const auto key = static_cast<int32_t>(gap);
        auto end = nearest.begin() + found;
        auto same = std::find_if(nearest.begin(), end, [key](const Contact& c) { return c.gapKey == key; });
        if (same != end) {
            // Only the pointer changes here; the objectId is refreshed from it in the final loop.
            same->object = other;
            return;
        }
        if (found < maxContacts) {
            ++found;
        } else if (key >= nearest[maxContacts - 1].gapKey) {
            return;
        }
        // Sorted insert over the last (or the evicted largest) entry.
        auto at = std::upper_bound(nearest.begin(), nearest.begin() + found - 1, key,
                                   [](int32_t k, const Contact& c) { return k < c.gapKey; });
        // With keys 5 and 20 and a new 9, found is already 3: the 20 moves to the third place and
        // the 9 takes the second. In a full list the same move overwrites the last, largest entry.
        std::move_backward(at, nearest.begin() + found - 1, nearest.begin() + found);
        *at = Contact{other, other->objectId, key, 0.0f, 0.0f};
    };
    // Without a strain two ships would match on null alone. When any of the three is missing,
    // nothing is visited and the contacts end up empty.
    if (objectPool != nullptr && myStrain != nullptr && range > 0.0f) {
        // A swarm ship of the battle's pool looks only at the swarm ships near
        // it (the think batch's index, in the pool's order).
        GameLayer* layer = currentGameLayer;
        // The index covers the pool of the current layer, so a ship of another pool or type walks
        // its own pool's list.
        const SwarmIndex* index = layer != nullptr && layer->pool.get() == objectPool && unitType == UNIT_ENEMY_RECON_SHIP
                                      ? layer->activeSwarmIndex()
                                      : nullptr;
        if (index == nullptr) {
            for (AIObject* other : objectPool->enemyShips) {
                visit(other);
            }
        } else {
            thread_local std::vector<SwarmIndex::Entry> nearby;
            index->nearInPoolOrder(position, range + radius + index->largestRadius(), nearby);
            for (const SwarmIndex::Entry& entry : nearby) {
                visit(entry.ship->asAIObject());
            }
        }
    }

    for (int32_t i = 0; i < found; ++i) {
        Contact contact = nearest[static_cast<std::size_t>(i)];
        contact.objectId = contact.object->objectId;
        contact.slot = contact.object->motionBody != nullptr ? contact.object->motionBody->slot : -1;
        contact.firstSeen = battleClock;
        contact.weight = 0.0f;
        for (int32_t j = 0; j < countBefore; ++j) {
            const Contact& old = before[static_cast<std::size_t>(j)];
            // Matched by id, not by place in the list. A contact that stays keeps its firstSeen,
            // so the weight ramp in steerEnemyShip does not start over; a new one begins at 0.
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

// Later steps override earlier ones: the present target or a replacement, then the target planet,
// then a recent attacker. Supply ships only pick a destination and leave early.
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
            // The generator is drawn from only when there is a reactor to choose, which also keeps
            // the modulus from being zero. Once chosen, the destination is kept on later calls.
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
        // With all enemies on the mothership, it is chosen even if a player ship is nearer.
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
        // Both distances run to the surface. With the planet 3000 away, a target at 3500 loses to
        // it; so does one at 2500 when chaseLimit is 2000.
        if (toTarget > toPlanet || toTarget > chaseLimit) {
            target = targetPlanet;
        }
    }
    if (battleClock - lastDamageTime < rememberDamageSeconds && lastAttacker != nullptr) {
        target = lastAttacker;
    } else {
        // A ship not hit lately itself takes on the attacker of a contact that was. Contacts are
        // sorted by gap, so the nearest such contact decides.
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
    // Nothing here sets the entry back, so the ship keeps ignoring planets as neighbours after it
    // has once come this close.
    if (gap < planetAvoidanceEnds) {
        avoidTypes[UNIT_PLANET] = 0;
    }
    // A ship of radius 50 is deactivated when less than 100 units from the planet's surface.
    if (gap < 2.0f * radius) {
        deactivate();
    }
}

// The order matters: think reads the attackers of the fresh contacts, and scanNeighbours needs
// both the contacts and the new target to decide whom to skip. A planet entry cleared by
// checkTargetPlanet takes effect at the next scan.
void AIObject::runBatchThink() {
    refreshSwarmLinks();
    updateContacts();
    think();
    scanNeighbours();
    if (!isSupplyShip()) {
        checkTargetPlanet();
    }
    // Measured to the target's surface, so it is negative on overlap; 0 also stands for no target.
    targetGap = target != nullptr ? getPosition().distanceTo(target->getPosition()) - target->radius : 0.0f;
}

}  // namespace game
