#pragma once
// What the galaxy panels plug into at start-up: the profile's resource
// changes reach the resource panels it knows, and the ship designer gets its
// resource panel (the profile's second one). Called once from the game's
// service registration, after the designer window's maker is registered.

namespace game {

void registerGalaxyPanelServices();

}  // namespace game
