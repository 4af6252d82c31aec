/*
 * Holds a real and a displayed value for both colour and opacity. A setter first makes the two
 * equal; if the layer cascades, it then fetches the inherited value and runs the matching update,
 * which scales the real value and passes the result to the children.
 */
#include "engine/scene/LayerRGBA.h"

#include "engine/scene/ColorCascade.h"

namespace engine {

LayerRGBA* LayerRGBA::create() {
    auto* layer = new LayerRGBA();
    if (layer->init()) {
        return autoreleased(layer);
    }
    delete layer;
    return nullptr;
}

bool LayerRGBA::init() {
    if (!Layer::init()) {
        return false;
    }
    storeColorAndOpacity(colorWhite, 255);
    setCascadesOpacity(false);
    setCascadesColor(false);
    return true;
}

void LayerRGBA::storeColorAndOpacity(const RgbColor& color, uint8_t opacity) {
    realColor_ = displayedColor_ = color;
    realOpacity_ = displayedOpacity_ = opacity;
}

void LayerRGBA::setColor(const RgbColor& color) {
    realColor_ = color;
    displayedColor_ = color;
    if (cascadeColor_) {
        updateDisplayedColor(inheritedColor(this));
    }
}

void LayerRGBA::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    displayedOpacity_ = opacity;
    if (cascadeOpacity_) {
        updateDisplayedOpacity(inheritedOpacity(this));
    }
}

// Scales the real colour, not the last displayed one, so repeated updates do not add up. The
// result is stored even without cascading; the flag only decides whether the children receive it.
void LayerRGBA::updateDisplayedColor(const RgbColor& parentColor) {
    displayedColor_ = scaleColor(realColor_, parentColor);
    if (cascadeColor_) {
        cascadeColorToChildren(this, displayedColor_);
    }
}

void LayerRGBA::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = scaleColorChannel(realOpacity_, parentOpacity);
    if (cascadeOpacity_) {
        cascadeOpacityToChildren(this, displayedOpacity_);
    }
}

}  // namespace engine
