#pragma once
// The star field of a battle (StarsLayer) as the battle's effects run it:
// made with the battle's other effect nodes, laid out when fleet positioning
// begins, rendered every tick and scrolled with every camera move; a zoom
// leaves it alone. The battle learns its star system only at its first tick,
// after the effects exist, so the clouds take the system's colour when the
// stars are laid out. The battle's effects (BattleEffectLayers) hold one.
//
// Ownership: the star field holds a reference to its layer until it is
// deleted with the battle. Main thread only.

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Node;
}

namespace game {

class GameLayer;
class StarsLayer;

class BattleStarField {
public:
    // Sets the star-field globals for a battle and makes the layer.
    explicit BattleStarField(const GameLayer& layer);
    ~BattleStarField();
    BattleStarField(const BattleStarField&) = delete;
    BattleStarField& operator=(const BattleStarField&) = delete;

    // The layer for the scene to add (null when it could not be made).
    engine::Node* node() const;
    StarsLayer* stars() const { return stars_.get(); }

    void initStars();
    void update(float dt);
    void cameraMoved(const engine::Point& displacement);

private:
    const GameLayer& layer_;
    engine::RefPtr<StarsLayer> stars_;
};

}  // namespace game
