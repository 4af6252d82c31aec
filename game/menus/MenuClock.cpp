#include "game/menus/MenuClock.h"

namespace game {

float menuClock = 0.0f;

}  // namespace game
