/*
 * Sets up an engine module once, in its constructor: it reads the thrust, builds three tinted
 * sprite layers and gives the owning ship an engine trail. The trail settings live on the ship, so
 * its engines share them.
 */
#include "game/units/ShipEngine.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/battle/SpaceShip.h"
#include "game/catalogue/PartSize.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/catalogue/PartSpec.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;

namespace {
// Enemy and glow palettes (scheme 1001) have no engine entries of their own.
constexpr engine::RgbColor fixedEngineTint{210, 220, 235};
}

ShipEngine::ShipEngine(SpaceShip* owner, const PartSpec* entry, engine::Point mount)
    : ShipPart(owner, entry, UNIT_SHIP_PART_ENGINE, mount, 0.0f) {
    thrust = entry != nullptr ? entry->engine_thrust : 0.0f;
    logMessage("SHIP ENGINE CREATED WITH THRUST: %f", static_cast<double>(thrust));
    // A missing owner counts as not on the player's side and gets the fixed tint.
    const bool ownColours = owner != nullptr && isPlayerSideType(owner->unitType);
    auto tint = [&](int slot) { return ownColours ? schemeColor(slot) : fixedEngineTint; };
    engine::Sprite* base = addPartSprite(0, nullptr, 4, tint(31));
    if (base != nullptr) {
        sprite = base;
        addPartSprite(1, base, 1, tint(32));
        addPartSprite(2, base, 2, tint(33));
    }
    const engine::Size footprint = partSizeToPixels(moduleSizeCode);
    if (owner != nullptr) {
        owner->trailScale = 0.045f;
        owner->trailWidth = 20;
        if (footprint.width > 130.0f) {
            owner->trailWidth = 35;
            logMessage("TRAIL WIDTH SET TO: %d FOR SHIP: %d", 35, owner->unitType);
        }
        // With +y forward, the rear edge is half the height behind the mount, and the trail starts
        // 20 in front of that edge: mount y 0 and height 100 give -30.
        owner->createEngineTrail(mount.x, mount.y + 20.0f - footprint.height * 0.5f);
    }
}

}  // namespace game
