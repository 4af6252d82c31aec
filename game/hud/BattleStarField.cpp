#include "game/hud/BattleStarField.h"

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

}  // namespace game
