/*
 * Drives one battle's star layer: it passes the clouds their switches and then renders the layer
 * each update, lays out the stars on request and scrolls them with the camera. If the layer could
 * not be made, these calls do nothing.
 */
#include "game/hud/BattleStarField.h"

#include "game/battle/GameLayer.h"
#include "game/hud/GasCloudsNode.h"
#include "game/hud/StarsLayer.h"

namespace game {

bool battleFogKept = true;
bool battleDriftKept = true;
bool battleCloudsAtQuarterSize = true;
bool battleCloudsShownPerStep = true;

BattleStarField::BattleStarField(const GameLayer& layer) : layer_(layer) {
    starFieldCloudColorId = layer.system.gasCloudColorId;
    starFieldEndOfGameMode = false;
    stars_ = StarsLayer::create();
}

BattleStarField::~BattleStarField() = default;

engine::Node* BattleStarField::node() const {
    return stars_.get();
}

void BattleStarField::initStars() {
    if (!stars_) {
        return;
    }
    stars_->setCloudColorId(layer_.system.gasCloudColorId);
    stars_->initStars();
}

void BattleStarField::update(float dt) {
    if (stars_) {
        // The switches are copied before each render, so a change to one takes hold at the next
        // update; the clouds may be absent, and the stars are still rendered.
        if (GasCloudsNode* clouds = stars_->gasClouds) {
            clouds->keptFogSeconds = battleFogKept ? stillFogKeptSeconds : 0.0f;
            clouds->keptFogOverBlack = true;
            clouds->driftDrawnLive = true;
            clouds->driftKept = battleDriftKept;
            clouds->cloudsScale = battleCloudsAtQuarterSize ? 4.0f : 2.0f;
            clouds->shownPerStep = battleCloudsShownPerStep;
        }
        stars_->renderStars(dt);
    }
}

void BattleStarField::cameraMoved(const engine::Point& displacement) {
    if (stars_) {
        stars_->scrollStars(displacement.x, displacement.y);
    }
}

}  // namespace game
