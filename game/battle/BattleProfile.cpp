/*
 * Starts as null, so phases are not timed until a profile is installed.
 */
#include "game/battle/BattleProfile.h"

namespace game {

std::atomic<BattleProfile*> battleProfile{nullptr};

}  // namespace game
