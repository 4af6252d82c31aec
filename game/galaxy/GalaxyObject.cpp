/*
 * Numbers each map object as it is constructed and supplies empty map operations, so a derived
 * kind overrides just those it needs.
 */
#include "game/galaxy/GalaxyObject.h"

namespace game {

namespace {
int32_t objectCounter = 0;
}  // namespace

GalaxyObject::GalaxyObject() : objectId(++objectCounter) {}

void GalaxyObject::update(float) {}
void GalaxyObject::drawMap(engine::DrawNode*, engine::DrawNode*) {}
void GalaxyObject::drawOverlay(engine::DrawNode*) {}
void GalaxyObject::updateSprite() {}

int32_t GalaxyObject::peekObjectCounter() {
    // The counter holds the last id given, hence the plus one.
    return objectCounter + 1;
}

}  // namespace game
