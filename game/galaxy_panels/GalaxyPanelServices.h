#pragma once
// What the galaxy panels plug into at start-up: the profile's resource
// changes reach the resource panels it knows; a finished ship build, after
// the fleet rules' completion, reaches the current mode's ship manager; and
// the ship designer gets its resource panel (the profile's second one), the
// ship manager's design pictures for its slot buttons, and the fleet
// panels' refresh after a save. Called once from the game's service
// registration, after the galaxy model's and the designer window's.

#include <cstdint>
#include <vector>

namespace engine {
class Sprite;
}

namespace game {

void registerGalaxyPanelServices();

// The current mode's ship manager's design pictures of a designer class (0
// the mothership, 2 the destroyer) in design-slot order (not owned; null
// where a button has no picture); empty without a ship manager.
std::vector<engine::Sprite*> shipManagerDesignImages(int32_t shipClass);
// A design of that unit type (0 or 5) was saved into a design slot: the
// current mode's fleet manager re-reads its pictures and the ship manager's
// design button shows the new one.
void refreshFleetPictures(int32_t unitType, int32_t designSlot);

}  // namespace game
