#pragma once
// The example designs shipped with the game ("BALANCE/EXAMPLE_MOTHERSHIP.json"
// and "BALANCE/EXAMPLE_DESTROYER.json", made by tools/exampledesigns): the
// import panel offers them, and a profile without a mothership design can be
// given the example one, as the developer's test battle does.
//
// Main thread only, inside the GL context (the design's pictures are drawn).

#include <cstdint>
#include <string>

namespace game {

class PlayerProfile;

// The game-folder path of a class's example design (0 the mothership).
std::string exampleDesignPath(int32_t shipClass);

// The class's example design (0 the mothership, else a destroyer) imported
// into the profile's catalogue and saved as its design of that class in
// `designSlot` (1 to 6), pictures and all, and listed among its designs.
// False (logged) when the example cannot be read or the design not saved.
bool saveExampleDesign(PlayerProfile& profile, int32_t shipClass, int32_t designSlot);

// When the profile names no mothership (its current ship name) and lists no
// mothership design in slot 1: the example
// mothership is imported into the profile's catalogue, saved as its
// "mother_ship_1" with pictures, listed, and made the fleet's mothership.
// True when the profile has a mothership afterwards.
bool giveExampleMothership(PlayerProfile& profile);

}  // namespace game
