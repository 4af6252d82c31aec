/*
 * Turns fixed battle seeding on when the environment asks for it; the match is exact, case
 * included, and nothing here switches the flag off again.
 */
#include "game/battle/BattleSeedSwitch.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "game/battle/BattleGlobals.h"

namespace game {

bool applyBattleSeedSwitch(const char* value) {
    if (value == nullptr || value[0] == '\0') {
        return false;
    }
    if (std::strcmp(value, "profile") != 0) {
        engine::logMessage("TESSARY_BATTLE_SEED=%s IGNORED: THE ONE VALUE IS profile", value);
        return false;
    }
    battleSeeding.fixed = true;
    engine::logMessage("BATTLES TAKE THE FLEET'S SEED (TESSARY_BATTLE_SEED=profile)");
    return true;
}

void readBattleSeedSwitchFromEnvironment() {
    // getenv gives null for an unset variable, which counts as no value.
    applyBattleSeedSwitch(std::getenv("TESSARY_BATTLE_SEED"));
}

}  // namespace game
