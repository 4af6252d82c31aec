#include "game/galaxy/GalaxyResourceShip.h"

namespace game {

namespace {
int32_t shipCounter = 0;
}  // namespace

GalaxyResourceShip::GalaxyResourceShip() : shipId(++shipCounter) {
    type = GalaxyObjectResourceShip;
}

}  // namespace game
