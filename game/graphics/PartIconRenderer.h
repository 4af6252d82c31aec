#pragma once
// Renders the two icon files of a new part from its layer pictures, as the
// icon plan (game/catalogue/PartIconPlan.h) lays them out: an S x S picture
// (S the larger side of the base picture) with every layer centred, each
// tinted by its colour of the player's scheme and the barrel hung beneath
// the turret at its attach point, and a 64 x 64 copy scaled by 64 / S.
// Written to "PLAYERS/<player>/PART_ICONS/<key>.png" and "<key>_small.png"
// in the game folder (the folder made when missing). Without a base picture,
// a player or a name that may become a path, no icon is made (logged); a
// picture that cannot be read back or written is logged. Main thread, with
// a GL context; the layer pictures are read past the texture cache so
// nothing of them stays loaded.

#include <string>

namespace game {

struct PartIconOrder;

// False when no icon file was written (both are tried).
bool renderPartIcons(const PartIconOrder& order);

// The icon file of a part key ("SHIP_PART_<n>") of a player; `small` for
// the 64 x 64 one.
std::string partIconPath(const std::string& playerName, const std::string& key, bool small);

}  // namespace game
