#include "engine/scene/NodeRGBA.h"

#include "engine/base/Array.h"

namespace engine {

namespace {

// value * parent / 255 in double precision, truncated toward zero.
uint8_t scaleChannel(uint8_t value, uint8_t parent) {
    return static_cast<uint8_t>(static_cast<double>(value) * static_cast<double>(parent) / 255.0);
}

RGBAProtocol* colouredNode(Node* node) { return dynamic_cast<RGBAProtocol*>(node); }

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
    if (cascadeColor_) {
        RgbColor parentColor = colorWhite;
        RGBAProtocol* parent = colouredNode(getParent());
        if (parent != nullptr && parent->cascadesColor()) {
            parentColor = parent->getDisplayedColor();
        }
        updateDisplayedColor(parentColor);
    }
}

RgbColor NodeRGBA::getColor() const { return realColor_; }

RgbColor NodeRGBA::getDisplayedColor() const { return displayedColor_; }

uint8_t NodeRGBA::getDisplayedOpacity() const { return displayedOpacity_; }

uint8_t NodeRGBA::getOpacity() const { return realOpacity_; }

void NodeRGBA::setOpacity(uint8_t opacity) {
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

void NodeRGBA::setOpacityModifiesColor(bool) {}

bool NodeRGBA::opacityModifiesColor() const { return false; }

bool NodeRGBA::cascadesColor() const { return cascadeColor_; }

void NodeRGBA::setCascadesColor(bool cascades) { cascadeColor_ = cascades; }

void NodeRGBA::updateDisplayedColor(const RgbColor& parentColor) {
    displayedColor_ = {scaleChannel(realColor_.r, parentColor.r), scaleChannel(realColor_.g, parentColor.g),
                       scaleChannel(realColor_.b, parentColor.b)};
    if (cascadeColor_) {
        const RgbColor color = displayedColor_;
        forEachColouredChild(getChildren(), [&color](RGBAProtocol* child) { child->updateDisplayedColor(color); });
    }
}

bool NodeRGBA::cascadesOpacity() const { return cascadeOpacity_; }

void NodeRGBA::setCascadesOpacity(bool cascades) { cascadeOpacity_ = cascades; }

void NodeRGBA::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = scaleChannel(realOpacity_, parentOpacity);
    if (cascadeOpacity_) {
        const uint8_t opacity = displayedOpacity_;
        forEachColouredChild(getChildren(),
                             [opacity](RGBAProtocol* child) { child->updateDisplayedOpacity(opacity); });
    }
}

}  // namespace engine
