#include "game/menus/BackgroundLayer.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "game/hud/GasCloudsNode.h"
#include "game/menus/MainMenuWindow.h"

namespace game {

BackgroundLayer::~BackgroundLayer() {
    if (clouds_ != nullptr) {
        engine::logMessageToFile("GAS_CLOUDS_NODE RELEAESD - RETAIN_COUNT: %d", clouds_->referenceCount() - 1);
        clouds_->release();
    }
}

BackgroundLayer* BackgroundLayer::create() {
    auto* layer = new BackgroundLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return engine::autoreleased(layer);
}

bool BackgroundLayer::init() {
    const engine::Size design(static_cast<float>(engine::designWidth), static_cast<float>(engine::designHeight));
    setContentSize(design);
    canvas_ = engine::RenderTexture::createWithSize(engine::designWidth, engine::designHeight);
    if (canvas_ == nullptr) {
        return false;
    }
    canvas_->getSprite()->getTexture()->useLinearFiltering();
    canvas_->setPosition(engine::Point(design.width / 2.0f, design.height / 2.0f));
    addChild(canvas_);

    clouds_ = GasCloudsNode::create(0);
    if (clouds_ == nullptr) {
        // The stars and the windows' backdrops still show.
        engine::logMessage("MENU GAS CLOUDS NOT CREATED");
        cloudsEnabled = false;
        return true;
    }
    clouds_->setAnchorPoint(engine::Point(0.0f, 0.0f));
    clouds_->setPosition(engine::Point(0.0f, 0.0f));
    clouds_->retain();
    clouds_->rotationSpeedFactor = cloudSpeedFactor;
    engine::logMessageToFile("GAS_CLOUDS_RETAIN_COUNT_WHEN_CREATED: %d", clouds_->referenceCount());
    return true;
}

void BackgroundLayer::renderBackground(float seconds, engine::SpriteBatchNode* stars, MainMenuWindow* current,
                                       MainMenuWindow* previous) {
    const bool clouds = cloudsEnabled && clouds_ != nullptr;
    if (clouds) {
        clouds_->renderClouds(seconds);
    }
    if (!engine::Director::instance()->isFrameShown()) {
        return;  // the canvas only feeds the picture
    }
    canvas_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 1.0f);
    if (clouds) {
        clouds_->visit();
        if (stars != nullptr) {
            stars->visit();
        }
    }
    if (current != nullptr) {
        current->drawMenuBackground();
    }
    if (previous != nullptr) {
        previous->drawMenuBackground();
    }
    canvas_->endCapture();
}

}  // namespace game
