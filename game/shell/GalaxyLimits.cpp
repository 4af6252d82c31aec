#include "game/galaxy/GalaxyLimits.h"

namespace game {

int32_t maxQueensPerSystem = 4;

}  // namespace game
