/*
 * Loads the layers of a plan into an array indexed by slot, then hangs them on a node in the
 * plan's order. The two steps share only that array: a null entry from loading is passed over when
 * stacking. The path and barrel helpers serve the same pictures, so their rules must match how the
 * pictures were drawn and named.
 */
#include "game/graphics/PartLayerSprite.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/GamePath.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/PartBlueprint.h"
#include "game/shell/ColorScheme.h"
#include "game/shell/GameState.h"

namespace game {

using engine::Point;

PartLayerSprites loadPartLayers(const PartIconPlan& plan, const PartLayerNames& names, const ColorScheme& scheme,
                                const PartLayerLoader& load) {
    PartLayerSprites sprites{};
    for (const IconLayer& layer : plan.layers) {
        const auto slot = static_cast<std::size_t>(layer.slot);
        // An empty loader counts as a failed load, so the slot stays null.
        engine::Sprite* sprite = load ? load(names[slot]) : nullptr;
        if (sprite != nullptr) {
            sprite->setColor(scheme.colors[static_cast<std::size_t>(layer.colorIndex)]);
            sprite->setCascadesOpacity(true);
        }
        sprites[slot] = sprite;
    }
    return sprites;
}

void stackPartLayers(const PartIconPlan& plan, const PartLayerSprites& sprites, engine::Node* holder, Point centre,
                     Point barrelFoot) {
    if (holder == nullptr) {
        return;
    }
    for (const IconLayer& layer : plan.layers) {
        engine::Sprite* sprite = sprites[static_cast<std::size_t>(layer.slot)];
        if (sprite == nullptr) {
            continue;
        }
        if (layer.underTurret) {
            // Hung on the turret, which draws it first; alone without a turret.
            if (engine::Sprite* turret = sprites[1]) {
                sprite->setAnchorPoint(Point(0.5f, 0.0f));
                sprite->setPosition(barrelFoot);
                turret->addChildWithZ(sprite, -1);
                continue;
            }
        }
        sprite->setAnchorPoint(Point(0.5f, 0.5f));
        sprite->setPosition(centre);
        holder->addChild(sprite);
    }
}

std::string partLayerPath(const std::string& name) {
    // Searching backwards from position 0 tests only the start of the name.
    if (name.rfind("PLAYERS", 0) == 0) {
        return engine::formatGamePath("%s//%s", GameState::instance().searchPath.c_str(), name.c_str());
    }
    return engine::FileUtils::instance()->fullPathForFilename(name);
}

// A generated picture has a margin around its outline, so its bottom edge sits that much below the
// attach point for the outline itself to meet it.
Point barrelFootOf(Point barrelAttachPoint) { return barrelAttachPoint - Point(0.0f, partSpriteMargin); }

}  // namespace game
