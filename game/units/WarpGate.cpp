/*
 * Makes marker sprites through a replaceable battle service and builds the warp gate on top of
 * that helper.
 */
#include "game/units/WarpGate.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameLayer.h"

namespace game {

engine::Sprite* createMarkerSprite(const std::string& picture, int zOrder) {
    const auto& create = battleServices().createPictureSprite;
    // Both conditions are needed, because the service is handed the layer by reference.
    if (!create || currentGameLayer == nullptr) {
        return nullptr;
    }
    engine::Sprite* made = create(*currentGameLayer, picture, zOrder);
    if (made == nullptr) {
        engine::logMessage("NO SPRITE OF %s FOR A BATTLE MARKER", picture.c_str());
    }
    return made;
}

WarpGate::WarpGate(engine::Point position) {
    unitType = UNIT_WARP_GATE;
    hoverInfoShown = true;
    sprite = createMarkerSprite("galaxy_warp_gate.png", -1);
    if (sprite != nullptr) {
        // A gateRadius of 4000 over a pictureRadius of 1000 draws the picture at four times its
        // size.
        sprite->setScale(gateRadius / pictureRadius);
        sprite->setPosition(position);
    }
    // Outside the sprite check, so a gate without a picture still joins the layer.
    if (currentGameLayer != nullptr) {
        currentGameLayer->addObject(this);
    }
}

std::string WarpGate::infoText() const { return "warp gate"; }

void WarpGate::update(float dt) { GameObject::update(dt); }

void WarpGate::lateUpdate(float) {}

}  // namespace game
