#pragma once
// Registers the ship design entries of ProfileServices: the profile loads,
// frees, prices and repairs its fleet's designs through ShipDesign. Called
// once at start-up (and by tests that load designs through a profile).

namespace game {

void registerShipDesignServices();

}  // namespace game
