#include "engine/scene/LayerRGBA.h"

#include "engine/base/Array.h"

namespace engine {

namespace {

// value * parent / 255 in double precision, truncated toward zero.
uint8_t scaleChannel(uint8_t value, uint8_t parent) {
    return static_cast<uint8_t>(static_cast<double>(value) * static_cast<double>(parent) / 255.0);
}

RGBAProtocol* colouredNode(Node* node) {
    return dynamic_cast<RGBAProtocol*>(node);
}

template <class Visit>
void forEachColouredChild(const Array* children, Visit&& visit) {
    if (children == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < children->count(); ++i) {
        if (RGBAProtocol* child = colouredNode(static_cast<Node*>(children->objectAt(i)))) {
            visit(child);
        }
    }
}

}  // namespace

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
        RgbColor parentColor = colorWhite;
        RGBAProtocol* parent = colouredNode(getParent());
        if (parent != nullptr && parent->cascadesColor()) {
            parentColor = parent->getDisplayedColor();
        }
        updateDisplayedColor(parentColor);
    }
}

void LayerRGBA::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    displayedOpacity_ = opacity;
    if (cascadeOpacity_) {
        uint8_t parentOpacity = 255;
        RGBAProtocol* parent = colouredNode(getParent());
        if (parent != nullptr && parent->cascadesOpacity()) {
            parentOpacity = parent->getDisplayedOpacity();
        }
        updateDisplayedOpacity(parentOpacity);
    }
}

void LayerRGBA::updateDisplayedColor(const RgbColor& parentColor) {
    displayedColor_ = {scaleChannel(realColor_.r, parentColor.r), scaleChannel(realColor_.g, parentColor.g),
                       scaleChannel(realColor_.b, parentColor.b)};
    if (cascadeColor_) {
        const RgbColor color = displayedColor_;
        forEachColouredChild(getChildren(), [&color](RGBAProtocol* child) { child->updateDisplayedColor(color); });
    }
}

void LayerRGBA::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = scaleChannel(realOpacity_, parentOpacity);
    if (cascadeOpacity_) {
        const uint8_t opacity = displayedOpacity_;
        forEachColouredChild(getChildren(), [opacity](RGBAProtocol* child) { child->updateDisplayedOpacity(opacity); });
    }
}

}  // namespace engine
