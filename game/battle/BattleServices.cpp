/*
 * Builds the registry on first use, before a caller can register anything.
 */
#include "game/battle/BattleServices.h"

namespace game {

BattleServices& battleServices() {
    static BattleServices services;
    return services;
}

}  // namespace game
