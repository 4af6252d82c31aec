/*
 * Numbers new armour groups 0, 1, 2 and so on.
 */
#include "game/battle/AbsorberGroup.h"

namespace game {

namespace {
int32_t nextGroupId = 0;
}

AbsorberGroup::AbsorberGroup() : id(nextGroupId++) {}

}  // namespace game
