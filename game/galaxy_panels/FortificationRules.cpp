/*
 * Works out the price, strength and refund of a system's fortification and carries out the actions
 * that change it. quoteFortification does the arithmetic and changes nothing; upgrading and
 * dismantling each take a fresh quote before they touch the system. The two actions that cost
 * resources make payment their last check and write to the StarSystemData only after it succeeds.
 * A conquerState of 2 marks a fortified system: fortifySystem sets it, countFortifiedSystems
 * counts it and dismantling puts it back to 0.
 */
#include "game/galaxy_panels/FortificationRules.h"

#include <cmath>

#include "engine/base/Log.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/GalaxyResourceShip.h"
#include "game/galaxy/StarSystemData.h"
#include "game/shell/AchievementStore.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

namespace {

constexpr float refundShare = 0.85f;
constexpr float messageSeconds = 3.0f;

PanelAction refused(const char* message, float seconds = messageSeconds) { return {false, message, seconds}; }
PanelAction done(const char* message, float seconds = messageSeconds) { return {true, message, seconds}; }

// The minimum strength comes with the build price, so its share of maxCost is taken off before the
// price is added. With 0.5 built, a minimum of 0.1, a maxCost of 1000 and a price of 200, paid is
// 500 - 100 + 200 = 600 and the refund 510. Fractions are dropped both before and after the 85 %
// is taken.
int32_t refundOf(float builtShare, float minimumShare, float maxCost, float price) {
    const auto paid = std::trunc(builtShare * maxCost - minimumShare * maxCost + price);
    return static_cast<int32_t>(refundShare * paid);
}

// The system's yield an extractor works on: metal, else fuel.
float extractionYield(const StarSystemData& system) {
    if (system.maxMetalExtraction > 0.0f) {
        return system.maxMetalExtraction;
    }
    return system.maxFuelExtraction > 0.0f ? system.maxFuelExtraction : 0.0f;
}

void countConqueror() {
    AchievementStore& store = AchievementStore::instance();
    const int count = store.addToCounter("CONQUEROR");
    logMessage("STEAM ACHIEVEMENT CONQUEROR: %d", count);
    // The counter goes up on every call, but the unlock is tried only from the target count on and
    // with Steam available.
    if (count < difficultyBalance().ACHIEVEMENT_CONQUEROR_TARGET || !GameState::instance().steamAvailable) {
        return;
    }
    bool achieved = false;
    const bool read = store.getAchievement("CONQUEROR", achieved);
    logMessage("CONQUEROR STATE: %d  pbAchieved: %d", read ? 1 : 0, achieved ? 1 : 0);
    // A failed read leaves achieved at false, so read must be tested too; otherwise the
    // achievement would be set without knowing its state.
    if (read && !achieved) {
        store.setAchievement("CONQUEROR");
        logMessage("CONQUEROR ACHIEVEMENT UNLCOKED");
        store.storeStats();
    }
}

}  // namespace

FortificationQuote quoteFortification(const StarSystemData& system, float bar) {
    const DifficultyBalance& balance = difficultyBalance();
    FortificationQuote quote;
    if (system.fortificationType == FortificationDefence) {
        const float top = balance.FORT_DEFENSE_MAX_VALUE;
        const float maxCost = balance.FORT_DEFENSE_MAX_COST;
        // Without a positive top no share can be computed; the quote stays all zero, and an
        // upgrade is then refused because its cost is not above 0.
        if (!(top > 0.0f)) {
            return quote;
        }
        const float share = system.attackState / top;
        quote.newStrength = top * bar;
        // The price at the bar less the price of what is built: with a top of 100, a maxCost of
        // 1000, 30 built and the bar at 0.5, this is 500 - 300 = 200 for a newStrength of 50.
        quote.cost = maxCost * bar - share * maxCost;
        quote.currentRatio = share;
        quote.currentValue = system.attackState;
        quote.refund = refundOf(share, balance.FORT_DEFENSE_MIN_VALUE / top, maxCost,
                                balance.GALAXY_WEAPON_FORTIFY_DEFENSE_PRICE);
    } else if (system.fortificationType == FortificationExtraction) {
        const float top = balance.FORT_EXTRACTION_MAX_VALUE;
        const float maxCost = balance.FORT_EXTRACTION_MAX_COST;
        // Unlike attackState, extractionState is already a percentage, hence the divisions by 100.
        // The values shown are shares of the system's own yield: 40 percent of a yield of 50 gives
        // a currentValue of 20.
        const float percent = system.extractionState;
        const float yield = extractionYield(system);
        quote.newStrength = yield * bar;
        quote.cost = maxCost * bar - percent * maxCost / 100.0f;
        quote.currentRatio = percent / 100.0f;
        quote.currentValue = percent / 100.0f * yield;
        if (top > 0.0f) {
            quote.refund = refundOf(percent / top, balance.FORT_EXTRACTION_MIN_VALUE / top, maxCost,
                                    balance.GALAXY_WEAPON_FORTIFY_EXTRACTION_PRICE);
        }
    }
    return quote;
}

PanelAction upgradeFortification(StarSystemData& system, PlayerProfile& profile, float bar) {
    if (system.upgradeUsedThisTurn) {
        return refused("one upgrade per system per turn");
    }
    if (!system.queens.empty()) {
        return refused("can't upgrade system while it's occupied");
    }
    const FortificationQuote quote = quoteFortification(system, bar);
    // This also refuses the strength already built, and a system with no fortification, whose
    // quote costs 0. The negated form stops a NaN cost as well.
    if (!(quote.cost > 0.0f)) {
        return refused("can't downgrade a fortification");
    }
    if (!profile.spendResources(quote.cost)) {
        return refused("insufficient funds");
    }
    logMessage("DEFENSE LEVEL SET TO: %d  VALUE: %f", static_cast<int>(quote.newStrength), static_cast<double>(bar));
    system.upgradeUsedThisTurn = true;
    if (system.attackState > 0.0f) {
        system.attackState = quote.newStrength;
    }
    // What was charged: the bar's share, as a percentage.
    if (system.extractionState > 0.0f) {
        system.extractionState = bar * 100.0f;
    }
    return done("fortification upgraded");
}

PanelAction dismantleFortification(StarSystemData& system, PlayerProfile& profile) {
    if (!system.queens.empty()) {
        return refused("can't sell fortification mid-battle");
    }
    // The refund does not depend on the bar, so 0 will do. The quote must be taken before
    // fortificationType is cleared, or the refund would be 0.
    const FortificationQuote quote = quoteFortification(system, 0.0f);
    profile.addResources(static_cast<float>(quote.refund));
    system.conquerState = 0;
    system.fortificationType = FortificationNone;
    if (system.resourceShip != nullptr) {
        // The ship is only flagged here; it is not deleted and the system keeps its pointer.
        system.resourceShip->removed = true;
    }
    logMessage("SCUTTLE FORTIFICATION!");
    return done("fortification dismantled");
}

int32_t countFortifiedSystems(const GalaxyData& galaxy) {
    int32_t count = 0;
    for (const StarSystemData* system : galaxy.systems) {
        if (system != nullptr && system->conquerState == 2) {
            ++count;
        }
    }
    return count;
}

PanelAction fortifySystem(int32_t kind, StarSystemData* current, const GalaxyData& galaxy, PlayerProfile& profile,
                          int32_t fortifiedSystems, float now) {
    if (current == nullptr) {
        return {};
    }
    if (current->conquerState == 2) {
        return refused("already fortified!");
    }
    const StarSystemData* home = galaxy.homeSystem();
    if (home != nullptr && home->systemId == current->systemId) {
        return refused("can't fortify Home System");
    }
    // The caller supplies the count, and reaching the limit already refuses: with a maximum of 5,
    // a player holding 5 cannot build a sixth.
    if (fortifiedSystems >= profile.maxFortifiedSystems) {
        return refused("max number of fortified systems reached");
    }
    if (!current->queens.empty()) {
        return refused("can't fortify system that is occupied!", 3.5f);
    }
    if (current->maxMetalExtraction > 0.0f && kind == FortificationDefence) {
        return refused("can't build defense fort on resource system!", 3.5f);
    }
    const DifficultyBalance& balance = difficultyBalance();
    const float price = kind == FortificationDefence ? balance.GALAXY_WEAPON_FORTIFY_DEFENSE_PRICE
                                                     : balance.GALAXY_WEAPON_FORTIFY_EXTRACTION_PRICE;
    if (!profile.spendResources(price)) {
        return refused("no funds!", 2.0f);
    }
    current->conquerState = 2;
    // A new fortification can be upgraded in the same turn it is built.
    current->upgradeUsedThisTurn = false;
    current->fortLevel = 1;
    // The map rings the new fortification from now on.
    current->fortShotTimes[0] = now;
    current->fortificationType = kind;
    current->defenseState = 1.0f;
    if (kind == FortificationExtraction) {
        // The type and the starting percentage are set before the map is asked for the ship, so it
        // receives a system that is already an extractor. Without a map the extractor is built
        // with no ship.
        current->extractionState = balance.FORT_EXTRACTION_MIN_VALUE;
        if (GalaxyMapHost* map = galaxyMapHost()) {
            map->createResourceShip(*current);
        }
        if (GameMode == gameModeConquest) {
            countConqueror();
        }
    } else {
        current->attackState = balance.FORT_DEFENSE_MIN_VALUE;
    }
    profile.statistics[StatSystemsCaptured] += 1.0f;
    return done("system fortified", 2.0f);
}

}  // namespace game
