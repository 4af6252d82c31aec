#pragma once
// Copies of designer files into the fleet's own files, in the profile's
// SHIPS folder: a destroyer design into a fleet slot ("frigate_ship_<n>" to
// "slot_ship_<k>", design and image) and a mothership design into the active
// mothership's files ("mother_ship_<n>" and its icons to "players_ship",
// "ms_galaxy_icon" and "warp_icon"). The fleet panels call them when the
// player assigns a design.
//
// Every source must exist before anything is copied: a missing design or
// image refuses the whole copy (never an empty picture). Each target is
// written through a temporary file. A refused or failed copy is logged and
// shown on the galaxy map's message line, and the function returns false;
// it never ends the game. After a good copy the profile's loaded design of
// that slot is freed (the next load reads the new file).

#include <cstdint>

namespace game {

class PlayerProfile;

bool copyFrigateSlotFiles(int32_t designSlot, int32_t fleetFileNumber, PlayerProfile* profile = nullptr);
bool copyMotherShipSlotFiles(int32_t designSlot, PlayerProfile* profile = nullptr);

}  // namespace game
