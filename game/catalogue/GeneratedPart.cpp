#include "game/catalogue/GeneratedPart.h"

#include "engine/base/Log.h"
#include "engine/base/Object.h"

namespace game {

namespace {

// Never destroyed: the images stay loaded until the process ends.
std::map<int, engine::Object*>& decorSprites() {
    static auto* sprites = new std::map<int, engine::Object*>();
    return *sprites;
}

PartDecorSpriteLoader& decorLoader() {
    static PartDecorSpriteLoader loader;
    return loader;
}

// Loads the two decor images while none is loaded and a loader is set; they
// are retained for good.
void loadDecorSprites() {
    if (!decorSprites().empty() || !decorLoader()) {
        return;
    }
    const char* const files[] = {"part_decor_hex_big.png", "part_decor_hex_small.png"};
    for (int key = 0; key < 2; ++key) {
        engine::logMessage("CREATING PART DECOR SPRITE: %d", key);
        engine::Object* sprite = decorLoader()(files[key]);
        if (sprite != nullptr) {
            sprite->retain();
            decorSprites()[key] = sprite;
        }
    }
}

}  // namespace

GeneratedPart::GeneratedPart() {
    loadDecorSprites();
}

const std::map<int, engine::Object*>& partDecorSprites() {
    return decorSprites();
}

void setPartDecorSpriteLoader(PartDecorSpriteLoader loader) {
    decorLoader() = std::move(loader);
}

}  // namespace game
