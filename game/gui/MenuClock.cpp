/*
 * Storage for the menu's shared clock and noise; menuFlickerValues starts empty.
 */
#include "game/gui/MenuClock.h"

namespace game {

float menuClock = 0.0f;
std::vector<float> menuFlickerValues;
float menuNoiseFast = 0.5f;
float menuNoiseSlow = 0.5f;

}  // namespace game
