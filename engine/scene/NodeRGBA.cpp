/*
 * Setting a colour or opacity stores it as both the real and the displayed value, then, if the
 * matching cascade flag is on, rescales the displayed one by what the parent hands down. The
 * update methods always scale from the real value, so repeated updates never compound.
 */
#include "engine/scene/NodeRGBA.h"

#include "engine/scene/ColorCascade.h"

namespace engine {

NodeRGBA* NodeRGBA::create() {
    auto* node = new NodeRGBA();
    if (node->init()) {
        return autoreleased(node);
    }
    delete node;
    return nullptr;
}

bool NodeRGBA::init() {
    displayedOpacity_ = 255;
    realOpacity_ = 255;
    displayedColor_ = colorWhite;
    realColor_ = colorWhite;
    cascadeColor_ = false;
    cascadeOpacity_ = false;
    return true;
}

void NodeRGBA::setColor(const RgbColor& color) {
    realColor_ = color;
    displayedColor_ = color;
    // With the flag off, the displayed colour stays unscaled until updateDisplayedColor is called.
    if (cascadeColor_) {
        updateDisplayedColor(inheritedColor(this));
    }
}

RgbColor NodeRGBA::getColor() const { return realColor_; }

RgbColor NodeRGBA::getDisplayedColor() const { return displayedColor_; }

uint8_t NodeRGBA::getDisplayedOpacity() const { return displayedOpacity_; }

uint8_t NodeRGBA::getOpacity() const { return realOpacity_; }

void NodeRGBA::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    displayedOpacity_ = opacity;
    // For example, opacity 200 under an inherited 128 displays as 200 * 128 / 255 = 100, while
    // getOpacity still answers 200.
    if (cascadeOpacity_) {
        updateDisplayedOpacity(inheritedOpacity(this));
    }
}

void NodeRGBA::setOpacityModifiesColor(bool) {}

bool NodeRGBA::opacityModifiesColor() const { return false; }

bool NodeRGBA::cascadesColor() const { return cascadeColor_; }

void NodeRGBA::setCascadesColor(bool cascades) { cascadeColor_ = cascades; }

void NodeRGBA::updateDisplayedColor(const RgbColor& parentColor) {
    displayedColor_ = scaleColor(realColor_, parentColor);
    if (cascadeColor_) {
        cascadeColorToChildren(this, displayedColor_);
    }
}

bool NodeRGBA::cascadesOpacity() const { return cascadeOpacity_; }

void NodeRGBA::setCascadesOpacity(bool cascades) { cascadeOpacity_ = cascades; }

void NodeRGBA::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = scaleColorChannel(realOpacity_, parentOpacity);
    // Children get the already scaled value, so each cascading level multiplies in once.
    if (cascadeOpacity_) {
        cascadeOpacityToChildren(this, displayedOpacity_);
    }
}

}  // namespace engine
