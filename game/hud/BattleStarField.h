#pragma once
// The star field of a battle (StarsLayer) as the battle's effects run it:
// made with the battle's other effect nodes, laid out when fleet positioning
// begins, rendered every tick and scrolled with every camera move; a zoom
// leaves it alone. The battle learns its star system only at its first tick,
// after the effects exist, so the clouds take the system's colour when the
// stars are laid out. The battle's effects (BattleEffectLayers) hold one.
//
// The clouds are the scene's first drawing, over its opaque black: with
// battleFogKept their two turning layers are kept in pictures
// (stillFogKeptSeconds apart, mixed each frame) and only the drifting layer,
// which a camera pan moves, is run in its clouds' boxes on the frames the
// camera moved; with battleDriftKept, while the camera stands still, it is
// kept in pictures too (GasCloudsNode.h). With battleCloudsAtQuarterSize the
// layers and pictures are held at a quarter of the screen's size. With
// battleCloudsShownPerStep the fog is mixed and scaled up once per step of
// the clouds' clock (or a pan) into a whole-screen picture that each frame
// copies into the framebuffer (GasCloudsNode.h).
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

// The battle's clouds keep their turning layers in pictures (above); off runs
// the whole fog every frame (read every update).
extern bool battleFogKept;
// With battleFogKept, the drifting layer is kept in pictures while the camera
// stands still; off runs it every frame (read every update).
extern bool battleDriftKept;
// The battle's clouds drawn at a quarter of the screen's size (their
// softness hides it); off: at half, as the menus' (read every update).
extern bool battleCloudsAtQuarterSize;
// With battleFogKept, the fog shown from a whole-screen picture drawn once
// per step of the clouds' clock and copied into each frame; off: mixed and
// scaled up at every frame (read every update).
extern bool battleCloudsShownPerStep;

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
