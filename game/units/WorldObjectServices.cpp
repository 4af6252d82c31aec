/*
 * Fills three slots of the shared battleServices object with makers and can empty them again.
 * WarpGate's createMarkerSprite goes through the picture slot, so that slot decides whether a new
 * gate gets a sprite.
 */
#include "game/units/WorldObjectServices.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameLayer.h"
#include "game/units/EscapePoint.h"
#include "game/units/WarpGate.h"

namespace game {

namespace {

engine::Sprite* pictureSprite(GameLayer& layer, const std::string& picture, int zOrder) {
    engine::Sprite* made = engine::Sprite::createFromFile(picture);
    if (made == nullptr) {
        engine::logMessage("BATTLE PICTURE MISSING: %s", picture.c_str());
        // An empty sprite can still take a position and scale, so callers carry on after a failed
        // load.
        made = engine::Sprite::create();
    }
    if (made != nullptr) {
        layer.addChildWithZ(made, zOrder);
    }
    return made;
}

}  // namespace

void registerWorldObjectServices() {
    BattleServices& services = battleServices();
    services.createWarpGate = [](engine::Point at) -> GameObject* { return new WarpGate(at); };
    services.createEscapePoint = [](engine::Point at) -> GameObject* { return new EscapePoint(at); };
    services.createPictureSprite = pictureSprite;
}

void clearWorldObjectServices() {
    BattleServices& services = battleServices();
    // An emptied slot tests false, which is what createMarkerSprite checks for createPictureSprite
    // before calling.
    services.createWarpGate = {};
    services.createEscapePoint = {};
    services.createPictureSprite = {};
}

}  // namespace game
