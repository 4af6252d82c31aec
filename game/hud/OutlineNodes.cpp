/*
 * Draws planets' outlines as line segments in screen space. Each node owns a screen-sized drawing
 * surface set up by attachScreenDrawNode, and create returns null if that fails, so a node that
 * was handed out has its draw node. drawOutlines empties the surface and refills it from the
 * layer's current objects, leaving the geometry of a single planet to drawPlanetOutline, which
 * keeps no state of its own.
 */
#include "game/hud/OutlineNodes.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/gui/ColorHelpers.h"
#include "game/hud/EffectTargets.h"
#include "game/shell/UnitType.h"
#include "game/units/Planet.h"

namespace game {

using engine::Point;

namespace {

// Sizes `node` to the screen and gives it its antialiased draw node as a
// child; false when the draw node cannot be made.
bool attachScreenDrawNode(engine::Node& node, engine::DrawNode*& drawNode) {
    node.setContentSize(effectScreenSize());
    drawNode = createEffectDrawNode();
    if (drawNode == nullptr) {
        return false;
    }
    node.addChild(drawNode);
    return true;
}

}  // namespace

PlanetOutlineNode::PlanetOutlineNode(GameLayer* layer) : layer_(layer) {}

PlanetOutlineNode* PlanetOutlineNode::create(GameLayer* layer) {
    auto* node = new PlanetOutlineNode(layer);
    if (node->init()) {
        return engine::autoreleased(node);
    }
    delete node;
    return nullptr;
}

bool PlanetOutlineNode::init() {
    // The base class is initialised first; if that fails, no draw node is made.
    return Node::init() && attachScreenDrawNode(*this, drawNode_);
}

void PlanetOutlineNode::drawOutlines() {
    // Shapes stay until they are cleared, so this comes first, even without a layer: old outlines
    // would otherwise remain or pile up.
    drawNode_->clearShapes();
    if (layer_ == nullptr) {
        return;
    }
    const float zoom = layer_->getScale();
    for (GameObject* object : layer_->objects) {
        // Comparing the unit type first spares the other objects the dynamic cast. Stars are left
        // out below.
        const auto* planet = object->unitType == UNIT_PLANET ? dynamic_cast<const Planet*>(object) : nullptr;
        if (planet != nullptr && !planet->isStar) {
            drawPlanetOutline(*drawNode_, *planet, zoom);
        }
    }
}

// Appends to what the node already holds, so clearing is up to the caller. A planet lacking its
// sprite or motion body adds nothing.
void drawPlanetOutline(engine::DrawNode& node, const Planet& planet, float zoom) {
    if (planet.sprite == nullptr || planet.motionBody == nullptr) {
        return;
    }
    const std::vector<Point>& outline = planet.motionBody->localOutline;
    // The smaller of the two counts keeps every index within the vector.
    const std::size_t n = std::min(outline.size(), static_cast<std::size_t>(planet.motionBody->outlinePointCount));
    // Fewer than two points make no line, and with none n - 1 below would wrap round.
    if (n < 2) {
        return;
    }
    const engine::RgbaColorF colour = floatColor(planet.colourB);
    // The line grows with zoom and texture scale but never gets thinner than 1. At texture scale
    // 1.8, zoom 2 gives 2.8, while zoom 0.5 gives 0.7 and is raised to 1.
    const float halfWidth = std::max(zoom * 14.0f * planet.textureScale / 18.0f, 1.0f);
    // Taken once for the whole outline; it carries the sprite's place, turn and scale into each
    // point.
    const engine::AffineTransform toScreen = planet.sprite->localToWorldTransform();
    auto screen = [&](std::size_t i) { return engine::pointApplyAffineTransform(outline[i], toScreen); };
    for (std::size_t i = 1; i < n; ++i) {
        node.appendSegment(screen(i), screen(i - 1), halfWidth, colour);
    }
    // Closes the ring. With four points the loop draws 1-0, 2-1 and 3-2, and this adds 3-0.
    node.appendSegment(screen(n - 1), screen(0), halfWidth, colour);
}

ShipOutlineNode* ShipOutlineNode::create() {
    auto* node = new ShipOutlineNode();
    if (node->init()) {
        return engine::autoreleased(node);
    }
    delete node;
    return nullptr;
}

bool ShipOutlineNode::init() {
    return Node::init() && attachScreenDrawNode(*this, drawNode_);
}

}  // namespace game
