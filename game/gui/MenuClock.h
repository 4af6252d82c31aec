#pragma once
// The menu scene's clock: seconds since the menu scene was built, advanced by
// the menu scene on every one of its updates (0 again when it goes). Panels
// that live in menu windows (research, part generator, rank upgrades, the
// galaxy loading) store start times in it and compute their animations from
// menuClock - start, so they are driven by the scene's time steps and never
// read the wall clock.
//
// The same tick refreshes the menu's noise values (each about 0 to 1, from
// the scene's own noise): menuFlickerValues (four values, the galaxy map picks
// one by object id modulo their count), menuNoiseFast and menuNoiseSlow.
// Main thread only.

#include <vector>

namespace game {

extern float menuClock;
extern std::vector<float> menuFlickerValues;
extern float menuNoiseFast;
extern float menuNoiseSlow;

}  // namespace game
