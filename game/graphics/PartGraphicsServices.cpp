/*
 * Installs three callbacks in the catalogue. The icon lambda drops the result of renderPartIcons,
 * so a caller going through the hook learns of a failed icon only from the log.
 */
#include "game/graphics/PartGraphicsServices.h"

#include "engine/render/Sprite.h"
#include "game/catalogue/GeneratedPart.h"
#include "game/catalogue/PartIconFiles.h"
#include "game/catalogue/PartSpriteFiles.h"
#include "game/graphics/PartIconRenderer.h"
#include "game/graphics/PartSpriteRenderer.h"

namespace game {

void registerPartGraphics() {
    setPartSpritePainter(savePartSprites);
    setPartIconRenderer([](const PartIconOrder& order) { renderPartIcons(order); });
    setPartDecorSpriteLoader([](const std::string& file) -> engine::Object* {
        return engine::Sprite::createFromFile(file);
    });
}

}  // namespace game
