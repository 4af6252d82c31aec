/*
 * Gives the three timed turn phases their starting lengths in seconds.
 */
#include "game/galaxy/GalaxyTurnPhases.h"

namespace game {

float queenPhaseDuration = 1.0f;
float playerPhaseDuration = 2.0f;
float resourcePhaseDuration = 1.0f;

}  // namespace game
