#pragma once
// The queens that are made outside the galaxy map: the queens of waves and
// sandbox mode, which the player profile owns, and the test queens of the
// developer's test battle. Each is a GalaxyQueen generated from a score with
// the shared enemy shape library (built on first use); the caller advances
// the profile's count of created queens after each one, so that every queen
// gets texture numbers of its own. Main thread only.

#include <vector>

#include "game/shell/ProfileServices.h"

namespace game {

class GalaxyData;
class GalaxyQueen;
class PlayerProfile;
class StarSystemData;

// A queen with the order's fields, generated from its score, its icon loaded.
// Never null; the caller owns it and frees it with destroyGalaxyQueen.
GalaxyQueen* createWaveQueen(const WaveQueenOrder& order);
// Gives back the icon and deletes the queen (null is allowed).
void destroyGalaxyQueen(GalaxyQueen* queen);
// The queen strain's score (0 without one) and the destroyed-in-battle mark.
QueenRewardFacts queenRewardFacts(const GalaxyQueen* queen);

// The score every test queen is generated from.
inline constexpr float testBattleQueenScore = 95.0f;

// The test battle's queens: `count` queens numbered 0, 1, ... of types 5, 8,
// 6 and 7 (from the fifth on the constructor's type), each after one
// discarded draw of the game generator, generated for testBattleQueenScore
// and added to the battle's star system (its visit turn kept) and to the
// galaxy, which owns them; the profile's count of created queens advances
// with each. Returns them in creation order.
std::vector<GalaxyQueen*> createTestBattleQueens(PlayerProfile& profile, int count, GalaxyData& galaxy,
                                                 StarSystemData& system);

// Fills the profile services' wave queen factory, destroyer and reward reader.
void registerGalaxyQueenServices();

}  // namespace game
