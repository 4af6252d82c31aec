#include "game/battle/UnitTypePredicates.h"

#include <algorithm>
#include <initializer_list>

namespace game {

namespace {

bool listed(int32_t unitType, std::initializer_list<int32_t> codes) {
    return std::find(codes.begin(), codes.end(), unitType) != codes.end();
}

}  // namespace

bool isShipType(int32_t unitType) {
    return listed(unitType, {0, 2, 3, 4, 5, 10, 22, 34, 36});
}

bool isPlayerSideType(int32_t unitType) {
    return listed(unitType, {0, 2, 3, 4, 5, 23, 25, 26, 31, 34, 35, 36});
}

bool isPlayerShipType(int32_t unitType) {
    return listed(unitType, {0, 2, 5, 31, 34, 36});
}

bool isBulletType(int32_t unitType) {
    return unitType == 11 || unitType == 12;
}

}  // namespace game
