#pragma once
// What the galaxy model lends the shell, which only knows its name: how
// GameState destroys a replaced galaxy or a stand-alone star system, the
// galaxy queries of the player profile (the systems and queens of the galaxy
// GameState holds; empty lists while it holds none), what a finished ship
// build does (completeShipBuild on GameState's profile; the fleet panel wraps
// it with its refresh) and the galaxy save of the window's close handler.
// Registered once at start-up.

namespace game {

void registerGalaxyModelServices();

}  // namespace game
