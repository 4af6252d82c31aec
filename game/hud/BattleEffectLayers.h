#pragma once
// BattleEffectLayers is the battle's set of effects (BattleEffects): it makes
// the effect nodes when the battle scene builds its content, hands each to
// the scene to place (EffectNode), and runs their passes where the battle
// tick calls them. What exists follows conf.cfg: the trails only with
// "trail_quality" above 0; the planet glow (halos and under-glow) only with
// "render_glow"; the shadow layer and glow layer always (each building only
// the passes its switches ask for; the star's sprite stays with every switch
// off), the planet and ship outlines always. The explosions are made in
// the battle's first tick, once the run-time sheets are there.
//
// The star field is a BattleStarField held here: laid out when fleet
// positioning begins, scrolled with every camera move; a zoom leaves it (and
// every other effect) alone, so cameraScaled keeps its empty default.
//
// Registered as battleServices().createEffects by registerBattleEffects.
// Ownership: the battle layer owns this object; it retains every node it
// made, so the nodes outlive the scene's children list until the battle is
// released. Main thread only.

#include <memory>

#include "engine/base/RefPtr.h"
#include "game/battle/BattleEffects.h"
#include "game/hud/BattleStarField.h"

namespace game {

class ExplosionSystem;
class GameLayer;
class GlowLayer;
class GameScene;
class PlanetGlow;
class PlanetOutlineNode;
class ShadowLayer;
class ShipOutlineNode;
class TrailsNode;

class BattleEffectLayers : public BattleEffects {
public:
    BattleEffectLayers(GameScene* scene, GameLayer& layer);
    ~BattleEffectLayers() override;

    engine::Node* effectNode(EffectNode which) override;
    void onFirstTick() override;
    void updateEffects(float dt) override;
    void initStars() override;
    void drawPlanetOutlines() override;
    void addStarLight(const engine::Point& at) override;
    void renderGlow() override;
    void cameraMoved(const engine::Point& displacement) override;
    void spawnExplosion(const engine::Point& at, int kind, bool silent) override;

    ExplosionSystem* explosions() const { return explosions_.get(); }
    TrailsNode* trails() const { return trails_.get(); }
    PlanetGlow* planetGlow() const { return planetGlow_.get(); }
    PlanetOutlineNode* planetOutlines() const { return planetOutlines_.get(); }
    ShadowLayer* shadows() const { return shadows_.get(); }
    GlowLayer* glow() const { return glow_.get(); }
    BattleStarField& starField() { return starField_; }

private:
    GameScene* scene_;
    GameLayer& layer_;
    BattleStarField starField_;
    std::unique_ptr<ExplosionSystem> explosions_;
    engine::RefPtr<ShadowLayer> shadows_;
    engine::RefPtr<GlowLayer> glow_;
    engine::RefPtr<TrailsNode> trails_;
    engine::RefPtr<ShipOutlineNode> shipOutlines_;
    engine::RefPtr<PlanetOutlineNode> planetOutlines_;
    engine::RefPtr<PlanetGlow> planetGlow_;
};

// battleServices().createEffects makes a BattleEffectLayers.
void registerBattleEffects();

}  // namespace game
