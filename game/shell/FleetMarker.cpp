/*
 * Loads the fleet marker's sprite and hands its maker to ProfileServices, where the lambda returns
 * the Sprite as a Node.
 */
#include "game/shell/FleetMarker.h"

#include "engine/render/Sprite.h"
#include "game/shell/ProfileServices.h"

namespace game {

engine::Sprite* createFleetMarkerSprite() { return engine::Sprite::createFromFile(fleetMarkerPicture); }

void registerFleetMarker() {
    profileServices().createFleetMarkerSprite = []() -> engine::Node* { return createFleetMarkerSprite(); };
}

}  // namespace game
