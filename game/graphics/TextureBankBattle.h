#pragma once
// Hands the texture bank to the battle: the battle layer's sheet phase steps
// the bank's sprite-sheet build on its build state and, once the build is
// done, adds the two sheet batch nodes to itself, which then keeps them alone.
// Units take their sprites from the sheets' frames by name, planets theirs
// drawn from their outlines, and the build reads the player's designs
// through describeShipDesign (BattleUnitSprites.h). Called once at start-up.

namespace game {

void registerTextureBankBattleServices();

}  // namespace game
