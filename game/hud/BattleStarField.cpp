#include "game/hud/BattleStarField.h"

#include "game/battle/BattleServices.h"
#include "game/battle/GameLayer.h"
#include "game/hud/StarsLayer.h"

namespace game {

BattleStarField::BattleStarField(const GameLayer& layer) : layer_(layer) {
    starFieldCloudColorId = layer.system.gasCloudColorId;
    starFieldEndOfGameMode = false;
    stars_ = StarsLayer::create();
}

BattleStarField::~BattleStarField() = default;

engine::Node* BattleStarField::node() const { return stars_.get(); }

void BattleStarField::initStars() {
    if (!stars_) {
        return;
    }
    stars_->setCloudColorId(layer_.system.gasCloudColorId);
    stars_->initStars();
}

void BattleStarField::update(float dt) {
    if (stars_) {
        stars_->renderStars(dt);
    }
}

void BattleStarField::cameraMoved(const engine::Point& displacement) {
    if (stars_) {
        stars_->scrollStars(displacement.x, displacement.y);
    }
}

engine::Node* StarFieldEffects::effectNode(EffectNode which) {
    return which == EffectNode::StarField ? starField_.node() : nullptr;
}

void StarFieldEffects::updateEffects(float dt) { starField_.update(dt); }

void StarFieldEffects::initStars() { starField_.initStars(); }

void StarFieldEffects::cameraMoved(const engine::Point& displacement) { starField_.cameraMoved(displacement); }

void registerStarFieldEffects() {
    BattleServices& services = battleServices();
    if (services.createEffects) {
        return;
    }
    services.createEffects = [](GameScene&, GameLayer& layer) -> std::unique_ptr<BattleEffects> {
        return std::make_unique<StarFieldEffects>(layer);
    };
}

}  // namespace game
