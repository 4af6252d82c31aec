/*
 * Gives each new BuildSquare a serial two above the last.
 */
#include "game/designer/BuildSquare.h"

namespace game {

namespace {
int32_t lastSquareSerial = 0;
}

BuildSquare::BuildSquare() : serial(lastSquareSerial += 2) {}

}  // namespace game
