#include "game/shell/GalaxyLimits.h"

namespace game {

int32_t maxQueensPerSystem = 4;

}  // namespace game
