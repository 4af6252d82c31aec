#pragma once
// What a finished battle leaves to the score screen and what the screen's
// buttons write back, without any drawing: the record taken while the battle
// layer still lives (outcome, game mode, kills, destroyers lost, the health
// of every queen by its galaxy record's id, the system's cloud colour), and
// the continue button's writes into the profile and the galaxy (the retreat's
// cost, the retreat flag, the victory's damage states and dead queens). The
// VETERAN counter of a conquest victory lives in the achievement store, so it
// survives restarts. Main thread only.

#include <cstdint>
#include <map>

namespace game {

class GameLayer;
class PlayerProfile;
class StarSystemData;

struct ScoreRecord {
    int32_t outcome = -1;
    int32_t gameMode = 0;
    int32_t kills = 0;
    int32_t shipsLost = 0;
    int32_t cloudColorId = 0;
    // Recorded after a victory: a dead queen (or one without reactor
    // health) as 0.
    std::map<int32_t, float> queenHealth;
};

// The battle's figures; after a victory (with a profile) also the surviving
// destroyers' health into their fleet slots and the queens' health.
ScoreRecord recordBattleForScore(const GameLayer* layer, PlayerProfile* profile, int32_t outcome,
                                 int32_t gameMode);

// The whole experience of a retreat (0 in waves mode).
int32_t retreatExperience(int32_t gameMode);

// Continue, for a battle that was not a test battle: retreat and defeat set
// the profile's retreat flag (a retreat first charges its cost: experience in
// conquest, metal in waves mode when the profile holds it); a conquest
// victory writes every loaded design's damage state and stores every queen
// of the system dead with its recorded health.
void applyContinue(const ScoreRecord& record, PlayerProfile& profile, StarSystemData* system);

// A conquest victory counts toward VETERAN; returns the count.
int countVeteranVictory();

}  // namespace game
