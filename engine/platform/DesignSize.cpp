/*
 * Gives the shared design size its one definition.
 */
#include "engine/platform/DesignSize.h"

namespace engine {

int designWidth = 0;
int designHeight = 0;

}  // namespace engine
