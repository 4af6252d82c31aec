#pragma once
// The one place where the game's subsystems are plugged into the seams the
// lower ones leave: the battle's, the profile's, the window close's and the
// crash report's service tables, and the factories by which one subsystem
// makes another's objects. The application delegate calls it on every
// start-up pass, after the balance tables are loaded and before the first
// scene. Registering again replaces every entry with the same functions.

namespace game {

void registerGameServices();

}  // namespace game
