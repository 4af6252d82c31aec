/*
 * Holds each layout size twice, as initial value and in the init function, so change both
 * together.
 */
#include "game/gui/InterfaceMetrics.h"

namespace game {

float guiSpacingLarge = 28.0f;
float guiSpacingMedium = 13.0f;
float guiSpacingSmall = 8.0f;
float guiDecorPointSize = 3.5f;

void initInterfaceMetrics() {
    guiSpacingLarge = 28.0f;
    guiSpacingMedium = 13.0f;
    guiSpacingSmall = 8.0f;
    guiDecorPointSize = 3.5f;
}

}  // namespace game
