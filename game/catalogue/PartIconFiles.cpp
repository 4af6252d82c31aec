/*
 * Keeps one process-wide icon callback and passes orders to it; an order arriving while none is
 * set is dropped.
 */
#include "game/catalogue/PartIconFiles.h"

namespace game {

namespace {

PartIconRenderer& iconRenderer() {
    static PartIconRenderer renderer;
    return renderer;
}

}  // namespace

void renderPartIconFiles(const PartIconOrder& order) {
    if (iconRenderer()) {
        iconRenderer()(order);
    }
}

void setPartIconRenderer(PartIconRenderer renderer) {
    iconRenderer() = std::move(renderer);
}

}  // namespace game
