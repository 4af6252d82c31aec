#pragma once
// The four questions battle code asks of a UNIT_TYPE code: is it a ship, on
// the player's side, a player ship, a bullet. Every code outside the lists
// (those past UNITS_SIZE included) answers false. The lists by code:

#include <cstdint>

namespace game {

// 0, 2, 3, 4, 5, 10, 22, 34, 36.
bool isShipType(int32_t unitType);
// 0, 2, 3, 4, 5, 23, 25, 26, 31, 34, 35, 36.
bool isPlayerSideType(int32_t unitType);
// 0, 2, 5, 31, 34, 36.
bool isPlayerShipType(int32_t unitType);
// 11, 12.
bool isBulletType(int32_t unitType);

}  // namespace game
