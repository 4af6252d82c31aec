#pragma once
// Registers the module kinds of this folder with the module factory
// (ShipModuleFactory.h): gun and laser turrets, missile launchers, engines,
// reactors, radars, armour and shield generators. The game does it once at
// start-up; tests that build ships with real modules call it and clear it
// again.

namespace game {

void registerShipModules();
// Takes the makers out again: modules are made as plain ShipParts.
void clearShipModules();

}  // namespace game
