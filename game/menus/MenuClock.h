#pragma once
// The menu scene's clock: seconds since the menu scene was built, advanced by
// the menu scene on every one of its updates. Panels that live in menu
// windows (research, part generator, rank upgrades, the galaxy loading) store
// start times in it and compute their animations from menuClock - start, so
// they are driven by the scene's time steps and never read the wall clock.
// Main thread only.

namespace game {

extern float menuClock;

}  // namespace game
