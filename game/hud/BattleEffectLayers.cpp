/*
 * Builds a battle's effect nodes and passes the battle's calls on to them. The constructor makes
 * the nodes, a first-tick call adds the explosions, and each tick's update then moves the effects
 * and renders their off-screen passes. A node can be null, through a setting or a failed creation,
 * so the calls test their pointer before use. Whether the frame is shown decides which drawing
 * work is run, while explosions and trail history go on regardless.
 */
#include "game/hud/BattleEffectLayers.h"

#include "engine/scene/Director.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/hud/ExplosionSystem.h"
#include "game/hud/GlowLayer.h"
#include "game/hud/OutlineNodes.h"
#include "game/hud/PlanetGlow.h"
#include "game/hud/ShadowLayer.h"
#include "game/hud/TrailsNode.h"
#include "game/shell/GameSettings.h"

namespace game {

BattleEffectLayers::BattleEffectLayers(GameScene* scene, GameLayer& layer) : scene_(scene), layer_(layer), starField_(layer) {
    shadows_ = ShadowLayer::create();
    if (shadows_) {
        shadows_->setBattleLayer(&layer);
    }
    // Needs the shadow layer made above; it is handed over as a plain pointer, null when that
    // creation failed.
    glow_ = GlowLayer::create(&layer, shadows_.get());
    if (trailQuality > 0) {
        trails_ = TrailsNode::create(&layer);
    }
    shipOutlines_ = ShipOutlineNode::create();
    planetOutlines_ = PlanetOutlineNode::create(&layer);
    // The halos and the under-glow are glow: with render_glow off their
    // full-screen passes would cost a large window most of its frame.
    if (GameSettings::instance().renderGlow) {
        planetGlow_ = PlanetGlow::create(&layer, scene);
    }
}

BattleEffectLayers::~BattleEffectLayers() = default;

engine::Node* BattleEffectLayers::effectNode(EffectNode which) {
    switch (which) {
        case EffectNode::Shadows:
            return shadows_.get();
        case EffectNode::StarField:
            return starField_.node();
        case EffectNode::Glow:
            return glow_.get();
        case EffectNode::Trails:
            return trails_.get();
        case EffectNode::PlanetGlow:
            return planetGlow_.get();
        case EffectNode::ShipOutlines:
            return shipOutlines_.get();
        case EffectNode::PlanetOutlines:
            return planetOutlines_.get();
        default:
            return nullptr;
    }
}

// A second call keeps the explosions already running instead of replacing them; until the first,
// spawnExplosion drops what it is asked for.
void BattleEffectLayers::onFirstTick() {
    if (!explosions_) {
        explosions_ = std::make_unique<ExplosionSystem>(layer_, scene_ != nullptr ? scene_->getSceneProgram() : nullptr);
    }
}

void BattleEffectLayers::updateEffects(float dt) {
    if (explosions_) {
        explosions_->update(dt);
    }
    starField_.update(dt);
    // The passes into the effects' targets only feed the picture: a frame
    // that is not shown (a scripted run's) leaves them out, the trails'
    // history still grows every tick.
    const bool shown = engine::Director::instance()->isFrameShown();
    if (shadows_ && shown) {
        shadows_->renderFrame();
    }
    // Read again each tick: lowering the quality to 0 stops the trails at once, but raising it
    // from 0 during a battle gives none, as the node is made only in the constructor.
    if (trails_ && trailQuality > 0) {
        trails_->updateTrailGeometry();
        if (shown) {
            trails_->renderTrails(dt);
            trails_->renderBlurPass();
        }
    }
    if (planetGlow_) {
        planetGlow_->updateUniforms();
    }
}

void BattleEffectLayers::initStars() { starField_.initStars(); }

void BattleEffectLayers::drawPlanetOutlines() {
    if (planetOutlines_) {
        planetOutlines_->drawOutlines();
    }
}

void BattleEffectLayers::addStarLight(const engine::Point& at) {
    if (shadows_) {
        shadows_->addStarLight(static_cast<int>(at.x), static_cast<int>(at.y));
    }
}

void BattleEffectLayers::renderGlow() {
    if (glow_ && engine::Director::instance()->isFrameShown()) {
        glow_->buildGlowOutlines();
        glow_->renderGlow();
        glow_->drawLightTrails();
    }
}

void BattleEffectLayers::cameraMoved(const engine::Point& displacement) { starField_.cameraMoved(displacement); }

// The range test comes before the cast, so a kind outside 0 to explosionTypeCount - 1 is dropped
// rather than turned into an invalid enum value.
void BattleEffectLayers::spawnExplosion(const engine::Point& at, int kind, bool silent) {
    if (explosions_ && kind >= 0 && kind < explosionTypeCount) {
        explosions_->spawnExplosion(static_cast<ExplosionType>(kind), silent, at);
    }
}

void registerBattleEffects() {
    battleServices().createEffects = [](GameScene& scene, GameLayer& layer) -> std::unique_ptr<BattleEffects> {
        return std::make_unique<BattleEffectLayers>(&scene, layer);
    };
}

}  // namespace game#include "engine/scene/Director.h"

