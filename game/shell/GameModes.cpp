/*
 * Moves the difficulty with the turns and turns the balance tables into queens to fight. The
 * end-of-turn step counts the turn first, then derives difficultyRamp and maxQueenFleetClass from
 * it and from difficultyCeiling, which has to be set beforehand. Both queen generators release the
 * old queens, work out a score range and a list of types, and pass them to createQueens, which
 * draws from the game generator and has the registered factory build the queens. The overloads
 * without a profile work on currentPlayer.
 */
#include "game/shell/GameModes.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"

namespace game {

using engine::logMessage;

int32_t GameMode = gameModeConquest;
float difficultyRamp = 0.0f;
float difficultyCeiling = 0.0f;
int32_t maxQueenFleetClass = 1;

namespace {

// The queen type the galaxy and the sandbox begin with (generated queens are
// of types 5 to 8).
constexpr int firstQueenType = 5;

// Advances the game generator by `count` draws at once. The generator is
// x' = 214013 x + 2531011 (mod 2^32); composing that map with itself by
// squaring gives the same state as drawing `count` times, so a wave number
// read from a player file can never make the skip take long.
void discardDraws(uint64_t count) {
    // multiplier and increment hold the map for 1, 2, 4, ... draws, while the totals collect the
    // maps whose bit is set in count. With a and c as the starting pair, a count of 3 ends with
    // a^3 and c(a^2 + a + 1), the same as three single draws. Unsigned wrap-around supplies the
    // modulo 2^32.
    uint32_t multiplier = 214013u;
    uint32_t increment = 2531011u;
    uint32_t totalMultiplier = 1u;
    uint32_t totalIncrement = 0u;
    while (count > 0) {
        if ((count & 1u) != 0) {
            totalMultiplier *= multiplier;
            totalIncrement = totalIncrement * multiplier + increment;
        }
        // The increment comes first because it needs the multiplier from before the squaring.
        increment = (multiplier + 1u) * increment;
        multiplier *= multiplier;
        count >>= 1u;
    }
    engine::RandomGenerator& generator = engine::threadRandom();
    generator.seed(totalMultiplier * generator.state() + totalIncrement);
}

// n x factor / reach, where a reach of 0 or less counts as already reached.
float waveBound(int32_t wave, float ceiling, float factor, int reach) {
    if (reach <= 0) {
        return 100.0f;
    }
    // Wave 10 at ceiling 0.5 with factor 100 and reach 50 gives 10. The result is not capped here,
    // so callers limit it to 100 themselves.
    return static_cast<float>(wave) * ceiling * factor / static_cast<float>(reach);
}

// Draws the queens: per queen its type, then its score between low and high.
void createQueens(PlayerProfile& profile, int count, const std::vector<int>& types, float low, float high) {
    const auto& create = profileServices().createWaveQueen;
    for (int i = 0; i < count; ++i) {
        WaveQueenOrder order;
        order.queenNumber = i;
        // The list must not be empty, or the remainder divides by zero; both callers make sure of
        // that.
        order.queenType = types[static_cast<std::size_t>(engine::gameRand()) % types.size()];
        // Drawn even when low equals high, so the number of draws per queen does not depend on the
        // score range.
        const auto draw = static_cast<float>(engine::gameRand());
        const float span = high - low;
        // Maps a draw of 0 to low and of gameRandMax to high: with 20 and 30, a draw of half the
        // maximum scores about 25.
        order.score = span == 0.0f ? low : low + draw / (static_cast<float>(engine::gameRandMax) / span);
        logMessage("CREATING QUEEN FOR WAVE - TYPE: %d SCORE: %f", order.queenType, static_cast<double>(order.score));
        if (!create) {
            logMessage("NO WAVE QUEEN FACTORY REGISTERED: QUEEN NOT CREATED");
            continue;
        }
        GalaxyQueen* queen = create(order);
        // A factory may return null; such a queen is neither stored nor counted, and the wave
        // comes out smaller.
        if (queen != nullptr) {
            profile.waveQueens.push_back(queen);
            profile.queensCreated += 1;
        }
    }
}

void openDestroyerSlots(PlayerProfile& profile) {
    for (int32_t slot = 0; slot < destroyerSlotCount; ++slot) {
        FleetSlot& record = profile.fleetSlots[slot];
        record.slotNumber = slot;
        record.open = true;
    }
}

PlayerProfile* requireCurrentPlayer(const char* operation) {
    if (currentPlayer == nullptr) {
        logMessage("NO CURRENT PLAYER FOR %s", operation);
    }
    return currentPlayer;
}

}  // namespace

void setGameMode(int mode, PlayerProfile* profile) {
    GameMode = mode;
    logMessage("GAME MODE SET TO: %d", mode);
    if (mode != gameModeConquest && mode != gameModeWaves) {
        logMessage("NOT VALID GAME MODE!");
    }
    if (profile == nullptr) {
        return;
    }
    const DifficultyBalance& balance = difficultyBalance();
    // The waves cap is applied on each call with a profile, whereas the conquest cap below is set
    // only on a new profile, so an older conquest profile keeps the cap it has.
    if (mode == gameModeWaves) {
        profile->resourceCap = balance.START_RESOURCE_CAP_WAVES;
    }
    if (!profile->firstCreated) {
        return;
    }
    if (mode == gameModeConquest) {
        profile->resourceCap = balance.START_RESOURCE_CAP_CONQUEST;
        profile->resourceAmount = static_cast<float>(balance.START_RESOURCE_VALUE_CONQUEST);
    } else if (mode == gameModeWaves) {
        profile->resourceAmount = static_cast<float>(balance.START_RESOURCE_VALUE_WAVES);
    }
    // Cleared so that a later call, such as one after loading, does not reset the player's metal
    // to the starting amount.
    profile->firstCreated = false;
}

void updateMaxQueenFleetState(PlayerProfile& profile) {
    const DifficultyBalance& balance = difficultyBalance();
    profile.turnCount += 1;
    profile.nukeUsed = false;
    profile.droneUsed = false;
    profile.empUsed = false;

    // With a reach turn of 100 and a ceiling of 0.8, turn 25 gives a ramp of 0.2, and from turn
    // 100 on it stays at 0.8. A reach turn of 0 or less puts the ramp at the ceiling at once,
    // without a division by zero.
    float progress = 1.0f;
    if (balance.DIFFICULTY_MAX_REACH_TURN > 0.0f) {
        progress = std::min(static_cast<float>(profile.turnCount) / balance.DIFFICULTY_MAX_REACH_TURN, 1.0f);
    }
    difficultyRamp = difficultyCeiling * progress;

    // Tested from the largest class down, so the highest one the turn count has reached wins.
    if (profile.turnCount >= balance.TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_4) {
        maxQueenFleetClass = 4;
    } else if (profile.turnCount >= balance.TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_3) {
        maxQueenFleetClass = 3;
    } else if (profile.turnCount > balance.TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_2) {
        maxQueenFleetClass = 2;
    } else {
        maxQueenFleetClass = balance.MAX_NUMBER_OF_QUEENS_PER_SYSTEM_AT_STRAT;
    }

    bool found = false;
    if (const auto& systems = profileServices().starSystems) {
        // The first system that meets either condition ends the search, so the list's order
        // decides which one counts. A system with exactly one queen, or an empty one without metal
        // extraction, is passed over.
        for (const StarSystemFacts& system : systems()) {
            if (system.queenCount >= 2) {
                logMessage("SURREMPI QUEEN FLEET JO OLEMASSA AT: %s", system.name.c_str());
                found = true;
                break;
            }
            if (system.queenCount == 0 && system.maxMetalExtraction > 0.0f) {
                if (maxQueenFleetClass < 2 && difficultyCeiling >= 1.0f) {
                    maxQueenFleetClass = 2;
                    logMessage("QUEEN FLEET MAX SIZE PAKOTETTU 2");
                }
                logMessage("PELAAJA ON JO BUILDANNUT FORTIN!: %s", system.name.c_str());
                found = true;
                break;
            }
        }
    }
    // At ceilings up to about 1 the turn count alone is not enough: without a matching system the
    // class falls back to its starting value, however late the turn. That includes the case where
    // no starSystems service is registered. Higher ceilings keep the class from the turn
    // thresholds.
    if (!found && difficultyCeiling <= 1.01f) {
        maxQueenFleetClass = balance.MAX_NUMBER_OF_QUEENS_PER_SYSTEM_AT_STRAT;
        logMessage("MAX_QUEEN_FLEET_STATE_PAKOTETTU ARVOON: %d", maxQueenFleetClass);
    }
    logMessage("TURN COUNT: %d  DIFFICULTY: %f  MAX_QUEEN_FLEET_SIZE: %d", profile.turnCount,
               static_cast<double>(difficultyRamp), maxQueenFleetClass);
}

void updateMaxQueenFleetState() {
    if (PlayerProfile* profile = requireCurrentPlayer("THE END OF TURN")) {
        updateMaxQueenFleetState(*profile);
    }
}

void createNextWaveQueens(PlayerProfile& profile) {
    const DifficultyBalance& balance = difficultyBalance();
    const int32_t wave = profile.waveCount;
    const float ceiling = difficultyCeiling;

    // Reseeding is what makes a wave repeatable, whatever was drawn earlier. Anything that draws
    // between here and createQueens changes the queens of existing players' waves.
    engine::gameSrand(static_cast<uint32_t>(profile.seed));
    // Each wave starts 100 draws after the one before, so wave 3 skips 300. The test also keeps a
    // negative wave number from turning into a huge unsigned count.
    if (wave > 0) {
        discardDraws(static_cast<uint64_t>(wave) * 100u);
    }
    profile.releaseWaveQueens();

    float low = waveBound(wave, ceiling, 100.0f, balance.WAVE_LIMIT_QUEEN_SCORE_MIN_REACHES_MAX);
    float high = waveBound(wave, ceiling, 95.0f, balance.WAVE_LIMIT_QUEEN_SCORE_MAX_REACEHS_MAX) + 5.0f;
    logMessage("NEXT WAVE QUEEN SCORE MIN: %f MAX: %f", static_cast<double>(low), static_cast<double>(high));
    // The ceiling scales the bounds a second time here. For wave 10, ceiling 0.5 and reaches of 50
    // (min) and 25 (max), the bounds are 10 and 24 above and become 5 and 12.
    low = std::min(ceiling * low, 100.0f);
    high = std::min(ceiling * high, 100.0f);

    int count = 1;
    // The last entry reached wins, so this relies on the table running in ascending wave order:
    // with 0:1, 5:2 and 12:3, wave 7 gets 2 queens. A wave below the first entry gets 1.
    for (const auto& [fromWave, queens] : balance.wavesQueenCountIncrease) {
        if (fromWave <= wave) {
            count = queens;
        }
    }
    std::vector<int> types;
    // Unlike the count, types add up: every entry reached stays in the draw, and a type listed
    // twice is drawn twice as often.
    for (const auto& [fromWave, type] : balance.wavesQueenTypeIncrease) {
        if (fromWave <= wave) {
            types.push_back(type);
        }
    }
    logMessage("NEXT QUEEN WAVE QUEEN_COUNT: %d  QUEEN_TYPES_VEC_SIZE: %d QUEEN_MIN_SCORE: %f  QUEEN_MAX_SCORE: %f",
               count, static_cast<int>(types.size()), static_cast<double>(low), static_cast<double>(high));
    if (types.empty()) {
        // The balance unlocks no type this early (or none at all): the wave
        // still gets its queens, of the type the balance unlocks first.
        const int fallback =
            balance.wavesQueenTypeIncrease.empty() ? firstQueenType : balance.wavesQueenTypeIncrease.begin()->second;
        logMessage("NO QUEEN TYPE ALLOWED FOR WAVE %d: USING THE FIRST QUEEN TYPE %d", wave, fallback);
        types.push_back(fallback);
    }
    createQueens(profile, count, types, low, high);
    openDestroyerSlots(profile);
}

void createNextWaveQueens() {
    if (PlayerProfile* profile = requireCurrentPlayer("THE NEXT WAVE")) {
        createNextWaveQueens(*profile);
    }
}

void createSandboxQueens(PlayerProfile* profile, int count, float maxDifficulty, float minDifficulty) {
    if (profile == nullptr) {
        logMessage("NO PLAYER FOR THE SANDBOX QUEENS");
        return;
    }
    float high = 100.0f * maxDifficulty;
    float low = 100.0f * minDifficulty;
    // With a maximum of 0.5 and a minimum of 0.8, both bounds become 50: the maximum wins. Scores
    // below 1 are then raised to 1.
    if (low > high) {
        low = high;
    }
    if (low < 1.0f) {
        low = 1.0f;
    }
    high = std::clamp(high, 1.0f, 100.0f);
    // Bounds above 1.0 would leave low above the clamped high.
    low = std::min(low, high);
    logMessage("CREATING SANDBOX QUEENS COUNT: %d  MAX_DIFFICULTY: %f  MIN_DIFFICULTY: %f", count,
               static_cast<double>(high), static_cast<double>(low));
    profile->releaseWaveQueens();
    // The drawn index picks from this order, so rearranging the list changes the queens a given
    // generator state produces. Unlike the waves, the sandbox does not reseed.
    static const std::vector<int> sandboxTypes = {5, 7, 6, 8};
    createQueens(*profile, count, sandboxTypes, low, high);
    openDestroyerSlots(*profile);
    profile->shipSlotsOpen = 6;
}

void topUpWavesModeResources(PlayerProfile& profile) {
    const DifficultyBalance& balance = difficultyBalance();
    if (profile.resourceAmount < static_cast<float>(profile.resourceCap)) {
        profile.addResources(2000.0f);
    }
    // Points are added only below 50, so the top-up never leaves 100 or more: 49 becomes 99, while
    // 50 stays. The lifetime total and the panels are given the same amount.
    if (profile.researchPoints < 50.0f) {
        profile.researchPoints += 50.0f;
        profile.statistics[StatResearchPointsTotal] += 50.0f;
        profile.notifyResourcePanels(ResourceChange::Research, 50.0f);
    }
    profile.partCountLimitFrigate = balance.PART_COUNT_MAX_LIMIT_FRIGATE;
    profile.partCountLimitMother = balance.PART_COUNT_MAX_LIMIT;
}

void topUpWavesModeResources() {
    if (PlayerProfile* profile = requireCurrentPlayer("THE WAVES TOP-UP")) {
        topUpWavesModeResources(*profile);
    }
}

}  // namespace game
