/*
 * Passes a part to the registered painter, or only shifts its geometry when there is none.
 */
#include "game/catalogue/PartSpriteFiles.h"

#include "game/catalogue/PartBlueprint.h"
#include "game/catalogue/PartGeometryShift.h"

namespace game {

bool reservedPartPaint = false;

namespace {

// A function-local static is ready at its first use, so a painter can be registered even during
// static initialisation.
PartSpritePainter& painterStorage() {
    static PartSpritePainter painter;
    return painter;
}

}  // namespace

void setPartSpritePainter(PartSpritePainter painter) {
    painterStorage() = std::move(painter);
}

bool paintPartSprites(PartBlueprint& part, const std::string& playerName, engine::RandomGenerator& random) {
    if (const PartSpritePainter& painter = painterStorage()) {
        return painter(part, playerName, reservedPartPaint, random);
    }
    // A painter moves the geometry itself, so this shift belongs to the painterless path only.
    shiftPartGeometry(part, partSpriteMargin, partSpriteMargin);
    return true;
}

}  // namespace game
