#pragma once
// TrailsNode draws the exhaust trails that ships and missiles leave behind
// them and the engine flames of the player's mothership and destroyers. A
// trail is a ribbon of round-capped segments through the last sampled
// positions of an engine mount, thick at the engine and thinning out with
// age. It is drawn twice: into an off-screen target at half the screen's
// size that two blur passes soften (the node shows the second, vertical
// pass, run at that size too into the shown target and scaled up on screen;
// the taps lie as many screen pixels apart as at full size, so the haze
// keeps its width), and sharp and additive on top (the glow node, a child).
// Both blurs now run at a quarter of the screen's size: the horizontal pass
// reads the half-size picture (its linear reads averaging it down), the taps
// lie as many screen pixels apart as before, and the shown target is scaled
// up four times. The soft haze stays within a few levels of the half-size
// blurs; only its hot core along a thin trail, where a texel spans the
// trail, lies further apart (trailBlursAtHalfSize brings them back).
// The blurs and the shown target cover only the box of the trails and
// flames grown by the blur's reach (the shown target sits in a clip node),
// and within it only the cells of a 32-point grid that the trails' shapes
// and the flames, each grown by that reach, touch (trailsInOneBox brings
// back the one box): a swarm's trails light a disc, not its square, and the
// fleet's trails apart from it do not stretch the box over the space
// between. The targets are clear outside those cells, so the picture is the
// same.
//
// The battle scene adds the node under the battle layer; it exists only
// while "trail_quality" is above 0. It has no update of its own: each battle
// tick that is not stopped calls updateTrailGeometry, renderTrails and
// renderBlurPass in that order. Trails are sampled only while the battle runs
// and is undecided (the mothership's no more once the defeat has begun), but
// they are drawn in every state. A disabled trail (a ship warping out) is
// neither sampled nor drawn, and its engine has no flame.
//
// A trail's mount is kept by its ship about the point its modules are mounted
// about: the design origin (the sprite's anchor) for the player's ships, the
// picture's centre for swarm ships and queens; a missile's is in its sprite's
// own coordinates. The sample interval is the ship's trailScale.
//
// Ownership: the trail node and the horizontal and vertical targets are
// retained, the shown target and the glow node are children. Main thread only, inside the
// battle tick.

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/hud/EffectTargets.h"

namespace engine {
class DrawNode;
class GLProgram;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

class GameLayer;
class ScreenCells;
class SpaceShip;
struct EngineTrail;

// Runs the trails' blurs at half size, as they once ran (off: a quarter;
// read at each renderBlurPass).
extern bool trailBlursAtHalfSize;

class TrailsNode : public engine::Node {
public:
    // The trails are drawn at this fraction of the screen; the blurs run at
    // quarterScale (or trailScale).
    static constexpr float trailScale = 2.0f;
    static constexpr float quarterScale = 4.0f;
    static constexpr float youngestSeconds = 0.2f;
    // Segments at most this wide stay out of the sharp glow node.
    static constexpr float glowWidthMinimum = 0.05f;

    explicit TrailsNode(GameLayer* layer);
    ~TrailsNode() override;

    // Autoreleased; null when init fails.
    static TrailsNode* create(GameLayer* layer);
    bool init() override;

    // Samples the trails and rebuilds both draw nodes.
    void updateTrailGeometry();
    // The trail node and the engine flames into the horizontal target.
    void renderTrails(float dt);
    // The horizontal target into the vertical one, and that into the shown
    // one.
    void renderBlurPass();

    engine::DrawNode* trailNode() const { return trailNode_.get(); }
    engine::DrawNode* glowNode() const { return glowNode_; }
    engine::RenderTexture* horizontalTarget() const { return horizontalTarget_.get(); }
    engine::RenderTexture* verticalTarget() const { return verticalTarget_.get(); }
    engine::RenderTexture* shownTarget() const { return shownTarget_; }
    // Where the last tick's haze may lie on screen (the blur's reach in).
    const ScreenBox& shownBox() const { return shownBox_; }
    // The boxes within shownBox the blurs last ran and the haze was shown
    // in (none: the whole box).
    const std::vector<ScreenBox>& shownParts() const { return shownParts_; }
    static constexpr float shownCell = 32.0f;
    // The size the blurs last ran at (quarterScale or trailScale).
    float blurScale() const { return blurScale_; }

    // The trail's mount in the ship sprite's coordinates.
    static engine::Point mountInSprite(const SpaceShip& ship, const EngineTrail& trail);

private:
    // The vertical and shown targets at the size the switch asks for (made
    // again when it changes).
    void makeBlurTargets();
    void sampleTrails(SpaceShip& ship);
    void drawTrail(SpaceShip& ship, const EngineTrail& trail, float baseWidth);
    void drawEngineFlames(SpaceShip& ship, float dt);
    engine::Sprite* flameSprite(bool large);

    GameLayer* layer_;
    engine::RefPtr<engine::DrawNode> trailNode_;
    engine::DrawNode* glowNode_ = nullptr;
    engine::RefPtr<engine::RenderTexture> horizontalTarget_;
    engine::RefPtr<engine::RenderTexture> verticalTarget_;
    engine::RenderTexture* shownTarget_ = nullptr;
    BoxClipNode* shownClip_ = nullptr;
    float blurScale_ = trailScale;
    ScreenBox sourceBox_;
    // Each flame drawn this tick, in screen points.
    std::vector<ScreenBox> flameBoxes_;
    ScreenBox shownBox_;
    std::unique_ptr<ScreenCells> shownCells_;
    std::vector<ScreenBox> shownParts_;
    engine::GLProgram* verticalProgram_ = nullptr;
    engine::GLProgram* horizontalProgram_ = nullptr;
    engine::RefPtr<engine::Sprite> largeFlame_;
    engine::RefPtr<engine::Sprite> mediumFlame_;
};

}  // namespace game
