// The battle's set-up side: the first full tick, the loading fade that
// freezes the battle for fleet positioning, and the passes and queries that
// grow with the fleet and the queens. Each does here what a battle without
// fleet and queens needs, and is where their deployment plugs in.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/base/Random.h"

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeRGBA.h"
#include "engine/scene/RGBAProtocol.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/battle/GameScene.h"
#include "game/battle/PathFinder.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitSetup.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/gui/Easing.h"
#include "game/gui/NodeHelpers.h"
#include "game/shell/AudioManager.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

// Bounds the retries of findFreePosition. Each call adds one to freePositionDepth and the function
// never takes it back, so the count runs on over separate searches until it is reset from outside.
constexpr int maxFreePositionDepth = 50;
constexpr float destroyerRingRadius = 9000.0f;
// Slot k stands at (k + 1) * 40 degrees: slot 0 at 40, slot 8 at 360. Nine slots fill the ring
// before two ships would share a place.
constexpr float destroyerRingStep = 40.0f;
constexpr float warpSpacing = 5000.0f;
// Ship i stands at i * 45 degrees around the first one, so eight followers fit; a ninth would get
// the angle of the first follower again.
constexpr float warpStep = 45.0f;
constexpr int guardApproachCount = 10;
constexpr float guardApproachSpacing = 7500.0f;
// Fourteen queens make groups of 6, 6 and 2, and so three spawn points.
constexpr std::size_t maxQueenGroup = 6;
constexpr float spawnSpacing = 20000.0f;
// A crowded spawn point is drawn again at most this often, then kept.
constexpr int spawnAttempts = 100;
constexpr float planetMargin = 2000.0f;
constexpr float sidestepProbe = 3000.0f;
// The warp-in glides each ship to its spot over this long (game time).
constexpr float warpSeconds = 0.5f;
constexpr float loadingFadeSeconds = 1.0f;

// Through the colour protocol, which the curtain's sprites and its bitmap-font
// caption both carry (a label is no NodeRGBA: cast to that, "loading" stayed
// bright over the first slides until the curtain was removed).
void setNodeOpacity(engine::Node* node, uint8_t opacity) {
    // A null node is allowed: dynamic_cast turns null into null and nothing is set.
    if (auto* coloured = dynamic_cast<engine::RGBAProtocol*>(node)) {
        coloured->setOpacity(opacity);
    }
}

}  // namespace

// Runs once, from the battleTick that finds setupPending set. The order matters:
// createSystemObjects fills system and objects, deployFleet reads the fleet position from system,
// and spawnQueensAndObjects reads both the planets and the queen records. The workers start only
// after all of these have been placed.
void GameLayer::firstTick() {
    if (effects != nullptr) {
        effects->onFirstTick();
    }
    createSystemObjects();
    if (sun != nullptr && effects != nullptr) {
        const Point star = sun->getPosition();
        effects->addStarLight(Point(std::trunc(star.x), std::trunc(star.y)));
    }
    deployFleet();
    spawnQueensAndObjects();
    // The collision world owns the path finder and the layer keeps a plain pointer to it, so
    // pathFinder is valid only as long as that world lives. One already adopted by the world is
    // used again.
    if (world_ != nullptr) {
        if (world_->getPathFinder() == nullptr) {
            world_->adoptPathFinder(std::make_unique<PathFinder>());
        }
        pathFinder = world_->getPathFinder();
    }
    // Workers an outgoing battle left behind are idle; they go first.
    if (workersOwner() != nullptr && workersOwner() != this) {
        stopPhysicsThread();
        stopPathThread();
    }
    setWorkersOwner(this);
    startPathThread();
    if (const auto& create = battleServices().createEscapePoint) {
        escapePoint = create(system.escapePoint);
    }
    // The battle opens at the farthest zoom, which createSystemObjects has just worked out from
    // the planets.
    setScale(zoomOutLimit);
    startPhysicsThread();
    firstTickDoneAt = gameTime;
}

// Takes over the system's description, lets it create its objects, then derives the zoom limits
// and the warp gate from the planets now in the list. The creation has to come first, since both
// derivations scan objects.
void GameLayer::createSystemObjects() {
    if (const auto& describe = battleServices().describeSystem) {
        system = describe();
    }
    if (system.createBattleObjects) {
        system.createBattleObjects(*this);
    }
    zoomInLimit = 1.0f;
    float maxDist = 0.0f;
    for (const GameObject* object : objects) {
        if (object->unitType == UNIT_PLANET) {
            // Distances are taken from the origin, where the star stands.
            maxDist = std::max(maxDist, vectorLength(object->getPosition()));
        }
    }
    // A system without planets keeps the camera's own limit.
    if (maxDist > 0.0f) {
        // The farthest planet's distance from the star takes up this share of the design height.
        // With a height of 1000, a distance of 50000 and factor 0.75 the limit is 0.015. Planets
        // close to the star cannot push the limit above zoomInLimit.
        const float factor = GameSettings::instance().modeFlag ? 0.5f : 0.75f;
        zoomOutLimit = std::min(zoomInLimit, designSize().height / maxDist * factor);
    }
    if (!system.hasWarpGate) {
        return;
    }
    // The gate stands halfway between the first two bodies in list order that are neither moons
    // nor flagged. Planets at (20000, 0) and (0, 40000) put it at (10000, 20000).
    std::vector<const GameObject*> free;
    for (const GameObject* object : objects) {
        const BattlePlanet* planet = const_cast<GameObject*>(object)->asBattlePlanet();
        if (planet != nullptr && !planet->isMoon && !planet->flaggedBody) {
            free.push_back(object);
            if (free.size() == 2) {
                break;
            }
        }
    }
    if (free.size() < 2) {
        logMessage("ERROR! NO TWO PLANETS FOR WARP GATE POSITION");
        return;
    }
    if (const auto& create = battleServices().createWarpGate) {
        warpGate = create((free[0]->getPosition() + free[1]->getPosition()) * 0.5f);
    }
}

void GameLayer::deployFleet() {
    PlayerProfile* profile = GameState::instance().profile;
    // This return comes before the test for an empty fleet, so a missing profile does not trigger
    // the defeat below.
    if (profile == nullptr) {
        logMessage("NO PLAYER PROFILE: THE BATTLE HAS NO FLEET");
        return;
    }
    // The count comes first because [] on a map would insert an empty entry into the player's
    // profile.
    ShipDesign* motherDesign = profile->fleetShips.count(motherShipSlot) != 0 ? profile->fleetShips[motherShipSlot]
                                                                               : nullptr;
    // Without a mothership design the destroyers still fly: they stand on
    // their ring around the fleet position all the same.
    const BattleServices& services = battleServices();
    if (motherDesign == nullptr || motherDesign->parts.empty()) {
        logMessage("GAME LAYER SHIP DATA IS NULL");
    } else if (SpaceShip* mother = services.createFlagship ? services.createFlagship(motherDesign) : nullptr;
               mother == nullptr) {
        logMessage("NO MOTHERSHIP MADE: THE FLEET FIGHTS WITHOUT IT");
    } else {
        addPlayerShip(mother);
        // Read after addPlayerShip, so the index is the size of the roster with this ship in it
        // and counts from one, not zero.
        mother->playerShipIndex = static_cast<int32_t>(playerShips.size());
        mother->homePosition = system.fleetPosition;
        mother->setPositionAndAngle(system.fleetPosition, 0.0f);
        logMessage("MOTHERSHIP POSITION SET TO %f %f", static_cast<double>(system.fleetPosition.x),
                   static_cast<double>(system.fleetPosition.y));
    }
    for (int32_t k = 0; k < destroyerSlotCount; ++k) {
        const FleetSlot slot = profile->fleetSlots.count(k) != 0 ? profile->fleetSlots[k] : FleetSlot{};
        logMessage("CREATE FRIGATE SHIP FROM SLOT: %d  HEALTH_RATIO: %f  BUILD_START_TIME: %d", k,
                   static_cast<double>(slot.healthRatio), slot.buildStartTurn);
        // Written as a negated comparison so that a NaN ratio is skipped along with zero and
        // negative ones. A slot with a build start of 0 or later is skipped too, whatever its
        // health.
        if (!(slot.healthRatio > 0.0f) || slot.buildStartTurn > -1) {
            continue;
        }
        // The place follows from the slot number and not from how many ships were made, so a
        // skipped slot leaves a gap and the others keep their places.
        const Point at = system.fleetPosition + rotatedDegrees(Point(0.0f, destroyerRingRadius),
                                                               static_cast<float>(k + 1) * destroyerRingStep);
        const int32_t key = destroyerObjectIdBase + k;
        ShipDesign* design = profile->fleetShips.count(key) != 0 ? profile->fleetShips[key] : nullptr;
        if (design == nullptr || design->parts.empty()) {
            logMessage("GAME LAYER SHIP DATA IS NULL");
            continue;
        }
        SpaceShip* frigate = services.createDestroyer ? services.createDestroyer(design, at, k) : nullptr;
        if (frigate == nullptr) {
            logMessage("NO DESTROYER MADE FOR SLOT: %d", k);
            continue;
        }
        logMessage("CREATING FRIGATE: %d  SLOT: %d  FRIGATE_BUILD_RATIO: %f FRIGATE_HEALTH: %f", frigate->objectId, k,
                   static_cast<double>(slot.healthRatio), static_cast<double>(frigate->maxHealth * slot.healthRatio));
        addPlayerShip(frigate);
        frigate->playerShipIndex = static_cast<int32_t>(playerShips.size());
    }
    logMessage("PLAYERS FLEET:");
    for (const AIObject* ship : playerShips) {
        logMessage("SHIP_OBJECT_ID: %d", ship->objectId);
    }
    // Nothing to fight with: the battle is lost before it starts.
    if (playerShips.empty()) {
        logMessage("PLAYER HAS NO SHIPS FOR THE BATTLE: DEFEAT");
        triggerDefeat();
    }
}

void GameLayer::spawnQueensAndObjects() {
    const PlayerProfile* profile = GameState::instance().profile;
    // The seed decides the whole layout: the shuffle and the spawn points below draw from gameRand
    // in a fixed order. Adding, removing or reordering a draw changes the battle that a given seed
    // gives.
    uint32_t seed = profile != nullptr ? static_cast<uint32_t>(profile->seed) : battleSeeding.seed;
    // With dev cheats on, each battle is seeded from the clock unless the seeding is fixed.
    if (GameSettings::instance().devCheats && !battleSeeding.fixed) {
        seed = static_cast<uint32_t>(std::time(nullptr));
        logMessage("DEV SEED FOR BATTLE: %d", static_cast<int>(seed));
    }
    engine::gameSrand(seed);

    // The target planet P: the last top-level planet; moons and defended bodies listed.
    BattlePlanet* target = nullptr;
    // Both lists are filled in one pass, and a defended moon lands in both. The target is
    // overwritten as the loop goes on, so the order of objects decides which planet the queens go
    // for.
    std::vector<BattlePlanet*> moons;
    std::vector<BattlePlanet*> defendedBodies;
    for (GameObject* object : objects) {
        BattlePlanet* planet = object->asBattlePlanet();
        if (planet == nullptr || planet->flaggedBody) {
            continue;
        }
        if (planet->isMoon) {
            moons.push_back(planet);
        } else {
            target = planet;
        }
        if (planet->defended) {
            defendedBodies.push_back(planet);
        }
    }
    const Point p = target != nullptr ? target->getPosition() : Point();
    const float size = target != nullptr ? std::trunc(target->size) : 0.0f;
    if (target == nullptr) {
        logMessage("NO TARGET PLANET: THE QUEENS SPAWN AROUND THE SYSTEM CENTRE");
    }
    // From the star toward P; a planet at the star looks up.
    Point e = normalizedVector(p);
    if (vectorLength(e) == 0.0f) {
        e = Point(0.0f, 1.0f);
    }

    // At least 30000 beyond the planet's size, or as far as the farthest moon if that is more, so
    // that the approach starts outside the moons.
    float reach = size + 30000.0f;
    Point moonSum;
    for (const BattlePlanet* moon : moons) {
        reach = std::max(reach, distanceBetween(moon->getPosition(), p));
        moonSum = moonSum + moon->getPosition();
    }
    // Without moons the escorts approach along the star's direction.
    Point d = moons.empty() ? e : normalizedVector(moonSum * (1.0f / static_cast<float>(moons.size())) - p);
    for (BattlePlanet* body : defendedBodies) {
        // The points lie in a line away from the body. With a reach of 32000 the first is 48000
        // out, the next 55500 and the tenth 115500.
        for (int j = 0; j < guardApproachCount; ++j) {
            body->guardApproachPoints.push_back(body->getPosition() +
                                                d * (1.5f * reach + guardApproachSpacing * static_cast<float>(j)));
        }
    }

    // Shuffled as a copy, so system.queens keeps its order.
    std::vector<GalaxyQueen*> records = system.queens;
    // Walks from the back and swaps each place with one at or before it, i choices for place i -
    // 1. A list of one or none draws no random number.
    for (std::size_t i = records.size(); i > 1; --i) {
        std::swap(records[i - 1], records[static_cast<std::size_t>(engine::gameRand()) % i]);
    }
    // Groups of at most six queens, one spawn point each.
    std::vector<int> groupSizes;
    for (std::size_t left = records.size(); left > 0;) {
        const std::size_t group = std::min<std::size_t>(left, maxQueenGroup);
        groupSizes.push_back(static_cast<int>(group));
        left -= group;
    }
    float orbitReach = 0.0f;
    // The widest orbit around the target, less its radius, pushes the spawn points outward by the
    // same amount. Without a target or orbits it stays 0.
    if (target != nullptr) {
        for (float distance : target->orbitDistances) {
            orbitReach = std::max(orbitReach, distance - target->radius);
        }
    }
    const float r2 = 30000.0f + orbitReach;
    queenSpawnPoints.clear();
    for (std::size_t g = 0; g < groupSizes.size(); ++g) {
        Point spawn;
        for (int attempt = 0; attempt < spawnAttempts; ++attempt) {
            // For draws from 0 to 32767 this gives -80 to 80 degrees. A draw of 16384 gives about
            // 0, which is straight on from the star past the planet, so the queens come from the
            // planet's far side.
            const float a = static_cast<float>(engine::gameRand()) / 204.7937f - 80.0f;
            const Point direction = rotatedDegrees(e, a);
            // The draw adds 0 to 10000, so the distance runs from size + r2 - 10000 to size + r2.
            // Without orbits that is 20000 to 30000 beyond the planet's size.
            const float distance = size + static_cast<float>(engine::gameRand()) / (32767.0f / 10000.0f) + r2 - 10000.0f;
            spawn = p + direction * distance;
            const bool crowded = std::any_of(queenSpawnPoints.begin(), queenSpawnPoints.end(), [&](Point other) {
                return distanceBetween(other, spawn) < spawnSpacing;
            });
            if (!crowded) {
                break;
            }
        }
        queenSpawnPoints.push_back(spawn);
        logMessage("SPAWN_P: %f %f CREATED", static_cast<double>(spawn.x), static_cast<double>(spawn.y));
    }

    Point attackSum;
    int queensMade = 0;
    // Group and groupLeft follow the shuffled records through groupSizes. With sizes 6, 6 and 2,
    // records 0 to 5 belong to spawn point 0, 6 to 11 to point 1 and the last two to point 2.
    std::size_t group = 0;
    int groupLeft = groupSizes.empty() ? 0 : groupSizes.front();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (groupLeft == 0 && group + 1 < groupSizes.size()) {
            ++group;
            groupLeft = groupSizes[group];
        }
        // Counted down before the queen is made, so a record that yields no queen still uses up
        // its place in the group.
        --groupLeft;
        BattleQueen* queen = spawnBattleQueen(records[i]);
        if (queen == nullptr) {
            continue;
        }
        queen->missionType = system.missionType;
        queen->queenIndex = static_cast<int32_t>(i);
        queen->targetPlanet = target;
        queen->attacking = true;
        queen->holding = false;
        queen->holdLink = nullptr;
        // The queen is told the other groups' spawn points next to her own when she chooses her
        // position.
        std::vector<Point> others;
        for (std::size_t s = 0; s < queenSpawnPoints.size(); ++s) {
            if (s != group) {
                others.push_back(queenSpawnPoints[s]);
            }
        }
        const Point home = queen->chooseAttackPosition(target, others, queenSpawnPoints[group]);
        queen->holdPoint = p;
        queen->holdDistance = size + planetStandoffDistance + 1000.0f;
        queen->homePosition = home;
        const Point away = home - p;
        // Turns the counterclockwise angle from the x axis into a clockwise heading from straight
        // up, facing away from the planet. A home to the right gives 360 - 0 + 90 = 450, one full
        // turn over 90; a home straight above gives 360, which is 0.
        const float rotation = 360.0f - std::atan2(away.y, away.x) * 180.0f / 3.14159265f + 90.0f;
        queen->setPositionAndAngle(home, wrapDegrees(rotation));
        attackSum = attackSum + queen->attackPosition;
        ++queensMade;
    }
    // The mean of the attack positions of the queens really made. With none made the division is
    // avoided and the target point stands in.
    queenCentroid = queensMade > 0 ? attackSum * (1.0f / static_cast<float>(queensMade)) : p;
    // From here on only the target counts as defended. The other bodies keep the approach points
    // given to them above.
    for (BattlePlanet* body : defendedBodies) {
        if (body != target) {
            body->defended = false;
            body->defendedHealth = 0.0f;
            body->defendedMaxHealth = 0.0f;
        }
    }
}

// Only sets up the move: blendWarpIn carries the ships over in the following ticks. The first ship
// goes to the point itself and the rest stand around it. Called again during a glide, it starts
// the new one from where each ship is.
void GameLayer::warpShipsTo(float x, float y) {
    if (playerShips.empty()) {
        return;
    }
    const Point point(x, y);
    const float firstRadius = playerShips.front()->radius;
    for (std::size_t i = 0; i < playerShips.size(); ++i) {
        AIObject* ship = playerShips[i];
        Point to = point;
        if (i > 0) {
            // The distance counts both radii, so the gap between the hulls is 5000: radii of 300
            // and 200 put the centres 5500 apart.
            to = point + rotatedDegrees(Point(ship->radius + firstRadius + warpSpacing, 0.0f),
                                        static_cast<float>(i) * warpStep);
        }
        auto* spaceShip = dynamic_cast<SpaceShip*>(ship);
        if (spaceShip != nullptr) {
            spaceShip->warpStartPosition = ship->getPosition();
            spaceShip->warpTargetPosition = to;
            // Stamped with gameTime, which also runs during the freeze. By battleClock the ships
            // would not move while the player places them.
            spaceShip->warpStartTime = gameTime;
            for (const std::unique_ptr<EngineTrail>& trail : spaceShip->trails) {
                trail->resetTo(to, battleClock);
            }
        }
        ship->homePosition = to;
    }
}

void GameLayer::updateLoadingFade() {
    // The first call, one tick after firstTick, starts positioning; the fade itself begins with
    // the call after it.
    if (loadingFadeStart <= 0.0f) {
        beginFleetPositioning();
        return;
    }
    engine::Node* loading = battleScene != nullptr ? battleScene->findChildByTag(LoadingScreenTag) : nullptr;
    // Once the curtain has been removed, each later tick ends here.
    if (loading == nullptr) {
        return;
    }
    // Falls from 1 to 0 in one second. After 0.25 seconds f is 0.75 and the opacity 191.
    const float f = 1.0f - std::min(gameTime - loadingFadeStart, loadingFadeSeconds);
    const auto opacity = static_cast<uint8_t>(std::max(0.0f, f) * 255.0f);
    setNodeOpacity(loading, opacity);
    if (engine::Array* children = loading->getChildren()) {
        const uint32_t shown = std::min<uint32_t>(4, children->count());
        for (uint32_t i = 0; i < shown; ++i) {
            setNodeOpacity(static_cast<engine::Node*>(children->objectAt(i)), opacity);
        }
    }
    if (f <= 0.0f) {
        loading->removeFromParentWithCleanup(true);
    }
}

// Tries the wanted spot against the objects in list order. At the first conflict it moves the spot
// by one ship radius and starts over with the whole list, since the new spot may touch something
// already passed. Beyond the depth limit it gives up and returns the spot as it is, conflict or
// not.
Point GameLayer::findFreePosition(GameObject* ship, const Point& wanted) {
    ++freePositionDepth;
    if (freePositionDepth > maxFreePositionDepth) {
        logMessage("REACHED MAX RECURSION DEPTH");
        return wanted;
    }
    if (ship == nullptr || !isShipType(ship->unitType)) {
        return ship != nullptr ? ship->getPosition() : wanted;
    }
    // The HUD may replace this with the centre of the selected ships. It serves as the origin of
    // the direction of travel in the waypoint cases below.
    Point centre = ship->getPosition();
    if (hud != nullptr) {
        hud->selectedShipsCentre(centre);
    }
    for (GameObject* object : objects) {
        if (isObjectGone(object) || object == ship) {
            continue;
        }
        const int32_t type = object->unitType;
        if (type != UNIT_MOTHER_SHIP && type != UNIT_FRIGATE_SHIP && type != UNIT_ASTEROID && type != UNIT_PLANET &&
            type != UNIT_ENEMY_QUEEN && type != UNIT_CAPTURE_POINT) {
            continue;
        }
        float margin = 0.0f;
        if (const BattlePlanet* planet = object->asBattlePlanet()) {
            // A moon or flagged body with an orbit value is no obstacle here.
            if ((planet->isMoon || planet->flaggedBody) && planet->orbitValue != 0.0f) {
                continue;
            }
            margin = planetMargin;
        }
        const float obstacle = type == UNIT_CAPTURE_POINT ? object->captureRadius() * 0.5f : object->radius;
        const Point at = object->getPosition();
        // Negative when the ship would overlap. A planet of radius 3000 with its margin of 2000
        // and a ship of radius 500 need 5500: at 5000 the gap is -500, one push of 500 brings it
        // to 0, and that passes.
        const float gap = distanceBetween(at, wanted) - (obstacle + margin) - ship->radius;
        if (gap < 0.0f) {
            Point away = normalizedVector(wanted - at);
            // A spot exactly on the object's centre has no direction away from it, and a zero
            // vector would repeat the same spot until the depth limit.
            if (vectorLength(away) == 0.0f) {
                away = Point(0.0f, 1.0f);
            }
            return findFreePosition(ship, wanted + away * ship->radius);
        }
        // The places where the player's other ships are heading count as taken too.
        if (!isShipType(type) || !isPlayerSideType(type) || object->waypoints.empty()) {
            continue;
        }
        const auto touches = [&](Point waypoint) {
            return distanceBetween(waypoint, wanted) - object->radius - ship->radius < 1.0f;
        };
        if (object->waypoints.size() == 1) {
            if (!touches(object->waypoints.front())) {
                continue;
            }
            // With a single waypoint the spot moves sideways, at right angles to the line from
            // centre to waypoint. The side is the one whose probe, 3000 units off the cursor, lies
            // nearer to the ship; a tie goes right.
            const Point n = normalizedVector(object->waypoints.front() - centre);
            const Point h = cursorWorldPosition();
            const Point left(-n.y, n.x);
            const Point right(n.y, -n.x);
            const Point side = distanceBetween(h + left * sidestepProbe, ship->getPosition()) <
                                       distanceBetween(h + right * sidestepProbe, ship->getPosition())
                                   ? left
                                   : right;
            return findFreePosition(ship, wanted + side * ship->radius);
        }
        for (const Point& waypoint : object->waypoints) {
            if (touches(waypoint)) {
                // With several waypoints the spot moves on along the line from centre to the
                // touched waypoint instead of sideways.
                return findFreePosition(ship, wanted + normalizedVector(waypoint - centre) * ship->radius);
            }
        }
    }
    return wanted;
}

void GameLayer::blendWarpIn() {
    const Point facingFrom = planets.empty() ? Point() : planets.front()->getPosition();
    for (AIObject* unit : playerShips) {
        auto* ship = dynamic_cast<SpaceShip*>(unit);
        if (ship == nullptr || ship->warpStartTime <= 0.0f) {
            continue;
        }
        // The clamp holds t between 0 and 1 however late the tick comes, so the last step lands on
        // the target itself. A quarter of a second in, t is 0.5 and the ship is halfway.
        const float t = std::clamp(std::min(gameTime - ship->warpStartTime, warpSeconds) / warpSeconds, 0.0f, 1.0f);
        const float s = smootherstep(t);
        const Point at = ship->warpStartPosition + (ship->warpTargetPosition - ship->warpStartPosition) * s;
        // The ships arrive facing away from the first planet.
        const Point away = normalizedVector(ship->warpTargetPosition - facingFrom);
        // The same heading as for the queens: away to the right gives 810, which is 90, and
        // straight up gives 0. The extra 360 is a full turn and changes nothing in the result.
        const float heading =
            std::fmod(450.0f - std::atan2(away.y, away.x) * 180.0f / 3.14159265f + 360.0f, 360.0f);
        ship->setPositionAndAngle(at, heading);
        // Each step is a jump for the trail, which would otherwise be drawn across the distance
        // covered.
        for (const std::unique_ptr<EngineTrail>& trail : ship->trails) {
            trail->resetTo(at, battleClock);
        }
        if (s >= 1.0f) {
            // A value not above zero means no warp is under way, and the test at the top of the
            // loop then leaves the ship alone.
            ship->warpStartTime = -1.0f;
        }
    }
}

int GameLayer::countQueensWithSupply() const {
    return static_cast<int>(std::count_if(liveQueens.begin(), liveQueens.end(), [](const AIObject* unit) {
        const auto* queen = dynamic_cast<const BattleQueen*>(unit);
        return queen != nullptr && queen->supplyValue() != 0.0f;
    }));
}

void GameLayer::damageShipsNearStar() {
    const BattlePlanet* star = sun != nullptr ? sun->asBattlePlanet() : nullptr;
    if (star == nullptr) {
        return;
    }
    // The star stands at the origin of the system.
    const float reach = 2.0f * star->heatRadius();
    // Ships at or beyond twice the heat radius are spared. How often the others are hit is up to
    // applyStarDamage, which calls this once per interval.
    for (AIObject* unit : playerShips) {
        auto* ship = dynamic_cast<SpaceShip*>(unit);
        if (ship == nullptr || isObjectGone(ship) || vectorLength(ship->getPosition()) >= reach) {
            continue;
        }
        logMessage("SHIP IS TOO CLOSE TO STAR! : %f", static_cast<double>(gameTime));
        ship->lastHitPoint = ship->getPosition();
        ship->damageNearestAbsorberGroup(starDamage, nullptr);
    }
}

Point queenCentroid;

// Looks at the current battle, even when called from inside a GameLayer. Null both without a
// battle and in one without a mothership, so callers test the result.
GameObject* getMotherShip() {
    return currentGameLayer != nullptr ? currentGameLayer->motherShip : nullptr;
}

}  // namespace game
