// The rules that act on one star system: its per-frame places for queens and
// drones, its end of turn (home damage, held systems, defence forts), the
// hive and the mission of a coming battle.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeometry.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "game/galaxy/StarSystemData.h"
#include "game/gui/MenuClock.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

// Radius of the ring that outerSlot places around the system's map position.
constexpr float outerSlotRadius = 240.0f;
// Distance past the planet's radius at which the mission point lies, in the units of the planet's
// position.
constexpr float missionPointBeyond = 28000.0f;
constexpr int32_t missionObjectiveMark = 4;
constexpr int32_t missionProtectionMinutes = 15;
constexpr float fortDefenseReset = 3.0f;
// Upper bound for the draw in updateHive: a forced 0 passes it and a forced 1 does not.
constexpr float hiveSpawnChance = 0.15f;

// An index outside the range on either side, negative ones included, falls back to the last slot,
// so the slot functions accept any index.
int lastSlot(int index) {
    return index >= 0 && index < systemSlotCount ? index : systemSlotCount - 1;
}

// The angle of slot `step` (0 to 7) around the first planet: b = 45 (step + 1).
float slotTurn(int step) {
    // Step 0 gives 45 degrees and step 7 gives the full 360.
    return 45.0f * static_cast<float>(step + 1);
}

// What one queen at home takes off the stock: its health's place in the
// queen health range scales the damage range; a queen weaker than the range
// does proportionally less than its minimum.
float homeDamage(float health, const DifficultyBalance& balance, const EnemyBalance& queens) {
    // With a health range of 100 to 300 and a damage range of 10 to 30, a health of 200 gives the
    // ratio 0.5 and 20 damage. A health of 50 gives 50 / 100 * 10 = 5. There is no upper limit: a
    // health of 400 has the ratio 1.5 and does 40.
    const float range = queens.QUEEN_HEALTH_MAX - queens.QUEEN_HEALTH_MIN;
    float ratio = 0.0f;
    if (range > 0.0f) {
        ratio = (health - queens.QUEEN_HEALTH_MIN) / range;
    } else {
        // A range without width would divide by zero. Here -1 only selects the branch for weak
        // queens, and its size does not enter the damage.
        ratio = health < queens.QUEEN_HEALTH_MIN ? -1.0f : 0.0f;
    }
    float damage = 0.0f;
    if (ratio < 0.0f) {
        damage = queens.QUEEN_HEALTH_MIN > 0.0f
                     ? health / queens.QUEEN_HEALTH_MIN * balance.QUEEN_DMG_TO_HOME_MIN
                     : 0.0f;
    } else {
        damage = balance.QUEEN_DMG_TO_HOME_MIN + (balance.QUEEN_DMG_TO_HOME_MAX - balance.QUEEN_DMG_TO_HOME_MIN) * ratio;
    }
    logMessage("QUEEN DMG TO SYSTEM: %f   QUEEN_HEALTH_RATIO: %f", static_cast<double>(damage),
               static_cast<double>(ratio));
    // The factor counts twice, so a ceiling of 0.5 leaves a quarter of the damage.
    damage *= difficultyCeiling * difficultyCeiling;
    logMessage("DMG_AMOUNT_AFTER_DIFFICULTY_FACTOR: %f", static_cast<double>(damage));
    return damage;
}

// The strongest queen of a system that is not dying and has health left (the
// first of equals), or null.
GalaxyQueen* strongestQueen(const StarSystemData& system) {
    GalaxyQueen* best = nullptr;
    for (GalaxyQueen* queen : system.queens) {
        if (!queen->hasDied() && queen->health > 0.0f && (best == nullptr || queen->health > best->health)) {
            best = queen;
        }
    }
    return best;
}

}  // namespace

Point StarSystemData::queenSlot(int index) const {
    // Without a planet there is no ring to stand on, and every slot falls together on the system
    // itself.
    if (planets.empty()) {
        return position;
    }
    const PlanetData& planet = planets.front();
    // The first planet's offset in map units, lengthened by half, so the ring lies outside that
    // planet. Slot 0 turns it by the map angle minus 65 degrees, and each further slot by 45 less.
    const Point v = planet.position * (mapUnitsPerBattleUnit * 1.5f);
    return position + rotatedDegrees(v, planet.mapAngle - 20.0f - slotTurn(lastSlot(index)));
}

// Points from a slot towards the one before it. Slot 0 has none before it, so it continues the
// line from slot 1 to slot 0. The subtraction from 450 turns an angle counted from the x axis into
// one counted the other way from the y axis: direction (1, 0) gives 450, the same heading as 90,
// and (0, 1) gives 360. The result is not wrapped to one turn.
float StarSystemData::queenSlotAngle(int index) const {
    const int slot = lastSlot(index);
    const Point direction = slot > 0 ? queenSlot(slot - 1) - queenSlot(slot) : queenSlot(0) - queenSlot(1);
    return 450.0f - std::atan2(direction.y, direction.x) / radiansPerDegree;
}

// Needs no planet, as the radius is fixed and a missing map angle counts as 0. The slot angle is
// added here, while queenSlot subtracts it, so the two rings are numbered in opposite directions.
Point StarSystemData::outerSlot(int index) const {
    const float mapAngle = planets.empty() ? 0.0f : planets.front().mapAngle;
    return position + rotatedDegrees(Point(outerSlotRadius, 0.0f), slotTurn(lastSlot(index)) + mapAngle + 20.0f);
}

// The counting comes first so that systems without planets are counted too. The slots are rebuilt
// on each call because they depend on the first planet's position and map angle.
void StarSystemData::update(float) {
    if (GalaxyMapHost* host = galaxyMapHost()) {
        host->countSystem(poiPriority > 0 && poiRewardMetal <= 0 ? 1 : 0, conquerState == 2 ? 1 : 0);
    }
    queenSlots.clear();
    outerSlots.clear();
    if (planets.empty()) {
        return;
    }
    for (int i = 0; i < systemSlotCount; ++i) {
        queenSlots.push_back(queenSlot(i));
        outerSlots.push_back(outerSlot(i));
    }
}

// The start system only settles the damage of its arrived queens and returns; the rest is for
// systems whose conquerState is 2.
void StarSystemData::endOfTurnUpdate() {
    PlayerProfile* player = currentPlayer;
    GalaxyMapHost* host = galaxyMapHost();
    if (isStartSystem) {
        if (queens.empty()) {
            return;
        }
        float total = 0.0f;
        for (const GalaxyQueen* queen : queens) {
            total += homeDamage(queen->health, difficultyBalance(), enemyBalance());
        }
        if (player != nullptr) {
            player->homeSystemResources -= total;
            player->homeDamageTime = menuClock;
            // Stored as a negative whole number with the fraction cut off: a total of 12.7 gives
            // -12. It keeps the full damage even when the stock held less.
            player->homeDamageAmount = static_cast<int32_t>(-total);
        }
        if (host != nullptr) {
            char text[96];
            std::snprintf(text, sizeof text, "Queens reached Home System! Causing damage of:\n%d",
                          static_cast<int>(total));
            host->showMessage(text, 3.0f);
        }
        if (player != nullptr) {
            player->queensReachedHome += static_cast<int32_t>(queens.size());
            logMessage("TOTAL QUEENS REACHED HOME SYSTEM: %d", player->queensReachedHome);
            player->homeSystemResources = std::max(player->homeSystemResources, 0.0f);
        }
        // The copy: a dying queen stays listed, but nothing may change the list under the walk.
        const std::vector<GalaxyQueen*> arrived = queens;
        for (GalaxyQueen* queen : arrived) {
            queen->die();
        }
        return;
    }
    if (conquerState != 2) {
        return;
    }
    upgradeUsedThisTurn = false;
    if (extractionState > 0.0f && queens.empty()) {
        logMessage("NEEDS TO CREATE NEW RESOURCE SHIP");
        if (fortificationType == FortificationExtraction && host != nullptr) {
            host->createResourceShip(*this);
        }
        logMessage("CREATED NEW RESOURCE SHIP FOR SYSTEM: %s", name.c_str());
    }
    turnCounters.fill(0);
    turnUpdateTime = menuClock;
    if (fortificationType == FortificationDefence) {
        // The targets are gathered first, this system before its neighbours, and each gets at most
        // one bullet. A neighbouring metal system counts only if it has an extraction fort.
        std::vector<StarSystemData*> targets;
        if (!queens.empty()) {
            targets.push_back(this);
        }
        for (StarSystemData* neighbour : neighbours) {
            const bool guardedResources =
                neighbour->isMetalSystem() && neighbour->fortificationType != FortificationExtraction;
            if (!neighbour->queens.empty() && !guardedResources) {
                targets.push_back(neighbour);
            }
        }
        for (StarSystemData* target : targets) {
            // A target may list only queens that are dying or without health, and then no shot is
            // fired at it.
            GalaxyQueen* queen = strongestQueen(*target);
            if (queen == nullptr) {
                continue;
            }
            if (host == nullptr) {
                logMessage("NO GALAXY MAP: %s FIRES NO DEFENCE SHOT", name.c_str());
                continue;
            }
            // From the system's map position: the bullet flies in map units.
            auto* bullet = new GalaxyWeapon(GalaxyWeaponDefenceBullet, queen, position);
            bullet->damage = attackState;
            host->addMapObject(*bullet);
        }
    }
    // Applies to every system that gets this far, whatever its fort, and sets the value instead of
    // adding to it: both 1 and 5 become 3.
    defenseState = fortDefenseReset;
}

void StarSystemData::updateHive() {
    if (poiPriority <= 0 || poiRewardMetal <= 0 || owningGalaxy == nullptr) {
        return;
    }
    const int32_t turn = ownerTurn();
    // Serves the log only and has no influence on the chance. It is taken before the turn is
    // recorded, so a queen made in turn 9 after one in turn 4 logs 9, 9 and 5.
    const int32_t delta = turn - prevHiveQueenCreatedTurn;
    float x = engine::gameRandFraction();
    int metalSystems = 0;
    int heldSystems = 0;
    for (const StarSystemData* system : owningGalaxy->systems) {
        metalSystems += system->isMetalSystem() ? 1 : 0;
        heldSystems += system->queens.empty() ? 0 : 1;
    }
    // Here a held system is one with queens in it. Fewer than three of them force a new queen, but
    // the next test can overrule this and so must stay second: two held systems and one metal
    // system end with x = 1 and no queen.
    if (heldSystems < 3) {
        x = 0.0f;
    }
    if (heldSystems > metalSystems) {
        x = 1.0f;
    }
    if (x < hiveSpawnChance) {
        logMessage("HIVE CREATED NEW QUEEN!");
        spawnQueen();
        prevHiveQueenCreatedTurn = turn;
    }
    logMessage("HIVE PREV QUEEN CREATED AT TURN: %d CURRENT_TURN: %d DELTA: %d", prevHiveQueenCreatedTurn, turn,
               delta);
}

void StarSystemData::createMissionData() {
    logMessage("CREATING MISSION DATA FOR SYSTEM!");
    PlayerProfile* player = currentPlayer;
    for (GalaxyQueen* queen : queens) {
        if (player != nullptr) {
            queen->missionType = player->currentMissionType;
        }
    }
    // Set before the check for planets, so it holds even when no target can be chosen.
    planetProtectionTime = missionProtectionMinutes;
    if (planets.empty()) {
        logMessage("SYSTEM %s HAS NO PLANET: NO MISSION TARGET", name.c_str());
        return;
    }
    // The check above keeps this from dividing by zero, and the unsigned cast keeps the index
    // within the list whatever the sign of the random number.
    const auto index = static_cast<std::size_t>(engine::gameRand()) % planets.size();
    PlanetData& planet = planets[index];
    if (player != nullptr) {
        // Lies on the line from the sun through the planet, on the far side: a planet at (100000,
        // 0) with radius 2000 gives (130000, 0).
        player->missionPoint = planet.position + unitVector(planet.position) * (planet.radius + missionPointBeyond);
    }
    planet.missionObjective = missionObjectiveMark;
}

}  // namespace game
