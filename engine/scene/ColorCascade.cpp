/*
 * Colour and opacity pass down the node tree one level at a time: a node asks the inherited
 * functions what its parent gives it, and the cascade functions push a node's values to its
 * children. Both directions find coloured nodes by a cast and pass over the others.
 */
#include "engine/scene/ColorCascade.h"

#include "engine/base/Array.h"
#include "engine/scene/Node.h"
#include "engine/scene/RGBAProtocol.h"

namespace engine {

namespace {

// A cast across to a separate base class. It yields null for a null node as well, so callers may
// pass the parent of a root.
RGBAProtocol* colouredNode(Node* node) { return dynamic_cast<RGBAProtocol*>(node); }

template <class Visit>
void forEachColouredChild(const Node* node, Visit&& visit) {
    const Array* children = node->getChildren();
    if (children == nullptr) {
        return;
    }
    // The static cast relies on the child array holding nothing but nodes.
    for (uint32_t i = 0; i < children->count(); ++i) {
        if (RGBAProtocol* child = colouredNode(static_cast<Node*>(children->objectAt(i)))) {
            visit(child);
        }
    }
}

}  // namespace

uint8_t scaleColorChannel(uint8_t value, uint8_t parent) {
    // 200 under a parent of 100 gives 78.43, stored as 78; a parent of 255 changes nothing.
    return static_cast<uint8_t>(static_cast<double>(value) * static_cast<double>(parent) / 255.0);
}

RgbColor scaleColor(const RgbColor& color, const RgbColor& parent) {
    return {scaleColorChannel(color.r, parent.r), scaleColorChannel(color.g, parent.g),
            scaleColorChannel(color.b, parent.b)};
}

RgbColor inheritedColor(const Node* node) {
    RGBAProtocol* parent = colouredNode(node->getParent());
    return parent != nullptr && parent->cascadesColor() ? parent->getDisplayedColor() : colorWhite;
}

uint8_t inheritedOpacity(const Node* node) {
    RGBAProtocol* parent = colouredNode(node->getParent());
    return parent != nullptr && parent->cascadesOpacity() ? parent->getDisplayedOpacity() : uint8_t{255};
}

void cascadeColorToChildren(const Node* node, const RgbColor& color) {
    forEachColouredChild(node, [&color](RGBAProtocol* child) { child->updateDisplayedColor(color); });
}

void cascadeOpacityToChildren(const Node* node, uint8_t opacity) {
    forEachColouredChild(node, [opacity](RGBAProtocol* child) { child->updateDisplayedOpacity(opacity); });
}

void cascadeOpacityModifiesColorToChildren(const Node* node, bool modifies) {
    forEachColouredChild(node, [modifies](RGBAProtocol* child) { child->setOpacityModifiesColor(modifies); });
}

}  // namespace engine
