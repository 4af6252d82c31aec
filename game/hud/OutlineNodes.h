#pragma once
// Two full-screen drawing nodes of the battle effects. PlanetOutlineNode
// draws a thin closed outline round every planet (not the star) in the
// planet's second colour, every tick in every battle state, above the world.
// ShipOutlineNode is kept for ship outlines and draws nothing; the battle
// tick refreshes the bodies' screen outlines while it exists. Both hold one
// antialiased draw node as their child. Main thread only.

#include "engine/scene/Node.h"

namespace engine {
class DrawNode;
}

namespace game {

class GameLayer;
class Planet;

class PlanetOutlineNode : public engine::Node {
public:
    explicit PlanetOutlineNode(GameLayer* layer);
    static PlanetOutlineNode* create(GameLayer* layer);
    bool init() override;

    void drawOutlines();

    engine::DrawNode* drawNode() const { return drawNode_; }

private:
    GameLayer* layer_;
    engine::DrawNode* drawNode_ = nullptr;
};

// The planet's closed outline (its body's outline through its sprite) with
// half-width max(zoom x 14 x sprite scale / 18, 1); nothing for fewer than
// two points.
void drawPlanetOutline(engine::DrawNode& node, const Planet& planet, float zoom);

class ShipOutlineNode : public engine::Node {
public:
    static ShipOutlineNode* create();
    bool init() override;

    engine::DrawNode* drawNode() const { return drawNode_; }

private:
    engine::DrawNode* drawNode_ = nullptr;
};

}  // namespace game
