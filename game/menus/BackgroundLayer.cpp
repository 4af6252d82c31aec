/*
 * Draws the main menu's backdrop: gas clouds, stars over them, then the backgrounds of the current
 * and previous windows. renderBackground moves the clouds on, and the picture is then drawn either
 * into the layer's canvas or, by visit, straight into the scene's target. In the second mode a
 * finished picture can be kept: drawnInto records what it was made from, and standsIn tells
 * whether a new drawing would come out the same. drawBackdrop notes in leftToWindow_ whether the
 * window draws clouds and stars itself, which renderBackground and the step functions read later.
 */
#include "game/menus/BackgroundLayer.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/BlendDrawnUnder.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "game/gui/MenuClock.h"
#include "game/hud/GasCloudsNode.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/MenuStarField.h"

namespace game {

// When true the backdrop goes through the canvas, and standsIn then always answers false.
bool menuBackdropCanvas = false;
// Lets standsIn report a kept picture as still good, and makes renderBackground hold the clouds'
// mix to the same steps.
bool menuBackdropKeptPerStep = true;
// Takes the steps from the clouds' half pictures where stepsWithFog allows it, and otherwise from
// fixed lengths of clock time.
bool menuBackdropStepsWithFog = true;

BackgroundLayer::~BackgroundLayer() {
    if (clouds_ != nullptr) {
        // Logs the count as it will be after the release on the next line, hence the minus one.
        engine::logMessageToFile("GAS_CLOUDS_NODE RELEAESD - RETAIN_COUNT: %d", clouds_->referenceCount() - 1);
        clouds_->release();
    }
}

BackgroundLayer* BackgroundLayer::create(MainMenuManager* owner) {
    auto* layer = new BackgroundLayer();
    layer->owner_ = owner;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return engine::autoreleased(layer);
}

// Fails only when the canvas cannot be made. The canvas is created in both modes, so
// menuBackdropCanvas can be switched while the layer lives.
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
    // The clouds are not a child of this layer but are drawn by direct visit calls, so the layer
    // holds its own reference until its destructor.
    clouds_->retain();
    clouds_->rotationSpeedFactor = cloudSpeedFactor;
    // The clouds come first over the opaque black target (or canvas).
    clouds_->keptFogSeconds = stillFogKeptSeconds;
    clouds_->keptFogHalfSize = stillFogKeptAtHalfSize;
    clouds_->keptFogOverBlack = true;
    engine::logMessageToFile("GAS_CLOUDS_RETAIN_COUNT_WHEN_CREATED: %d", clouds_->referenceCount());
    return true;
}

// Moves the clouds on by `seconds`, and in canvas mode also redraws the canvas. The clouds move
// even on a frame that is not shown, so their clock does not fall behind.
void BackgroundLayer::renderBackground(float seconds, engine::SpriteBatchNode* stars, MainMenuWindow* current,
                                       MainMenuWindow* previous) {
    if (cloudsEnabled && clouds_ != nullptr && !cloudsAndStarsLeftOut) {
        // The backdrop they are drawn into stands within a step: so does
        // their mix (the galaxy map sets its own while it draws them).
        if (menuBackdropKeptPerStep && !menuBackdropCanvas && !leftToWindow_) {
            // The same test as in clockStep, so the mix changes at the steps standsIn compares.
            // The setting has to be in place before renderClouds runs.
            if (stepsWithFog()) {
                clouds_->mixPerHalfPictureOnce = true;
            } else {
                clouds_->mixStepSecondsOnce = GasCloudsNode::keptStepSeconds;
            }
        }
        clouds_->renderClouds(seconds);
    }
    if (!menuBackdropCanvas || !engine::Director::instance()->isFrameShown()) {
        return;  // the canvas only feeds the picture
    }
    canvas_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 1.0f);
    drawBackdrop(stars, current, previous);
    canvas_->endCapture();
}

// Draws the clouds and stars for a caller outside drawBackdrop. With `under` set, each drawing
// lands beneath what is already there, so the order turns round: stars first, then clouds below
// them, which gives the same stacking as clouds first and stars on top.
void BackgroundLayer::drawCloudsAndStars(bool under) {
    const MenuStarField* field = owner_ != nullptr ? owner_->getStarField() : nullptr;
    engine::SpriteBatchNode* stars = field != nullptr ? field->getBatch() : nullptr;
    const bool clouds = cloudsEnabled && clouds_ != nullptr && !cloudsAndStarsLeftOut;
    engine::pushMatrix();
    applyTransform();
    engine::setBlendDrawnUnder(under);
    if (under && clouds && stars != nullptr) {
        stars->visit();
    }
    if (clouds) {
        clouds_->visit();
    }
    if (!under && clouds && stars != nullptr) {
        stars->visit();
    }
    // Put back at once, so that later drawing blends normally.
    engine::setBlendDrawnUnder(false);
    engine::popMatrix();
}

void BackgroundLayer::drawBackdrop(engine::SpriteBatchNode* stars, MainMenuWindow* current,
                                   MainMenuWindow* previous) {
    // Set on each drawing and read by the next renderBackground, so a change of window reaches the
    // clouds' mix one drawing later.
    leftToWindow_ = current != nullptr && current->drawsMenuBackdropUnder();
    if (cloudsEnabled && clouds_ != nullptr && !cloudsAndStarsLeftOut && !leftToWindow_) {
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
}

// In canvas mode the canvas is a child and the ordinary visit shows it. Otherwise the ordinary
// visit is skipped, which keeps the canvas off the screen, and the visibility test and the
// transform have to be done here.
void BackgroundLayer::visit() {
    if (menuBackdropCanvas || owner_ == nullptr) {
        engine::Node::visit();
        return;
    }
    if (!isVisible()) {
        return;
    }
    // The scene's target was cleared to opaque black, as the canvas is.
    engine::pushMatrix();
    applyTransform();
    const MenuStarField* stars = owner_->getStarField();
    drawBackdrop(stars != nullptr ? stars->getBatch() : nullptr, owner_->getCurrentWindow(),
                 owner_->getPreviousWindow());
    engine::popMatrix();
}

bool BackgroundLayer::stepsWithFog() const {
    return menuBackdropStepsWithFog && cloudsEnabled && clouds_ != nullptr && clouds_->keptFogSeconds > 0.0f &&
           !cloudsAndStarsLeftOut && !leftToWindow_;
}

// Whether a new fog picture falls due `seconds` ahead on the clouds' own clock; false on a frame
// that is not shown.
bool BackgroundLayer::fogPictureDueIn(float seconds) const {
    return stepsWithFog() && engine::Director::instance()->isFrameShown() &&
           clouds_->keptPictureDueAt(clouds_->clock() + static_cast<double>(seconds));
}

// Number of the step the backdrop is in; the picture may be kept while it stays the same. Without
// clouds the menu's clock does the counting.
int64_t BackgroundLayer::clockStep() const {
    if (stepsWithFog()) {
        return clouds_->halfPictureStep();
    }
    return GasCloudsNode::keptStep(clouds_ != nullptr ? clouds_->clock() : static_cast<double>(menuClock));
}

// Describes what a drawing into `target` would be made from now. It returns false, leaving
// `drawing` untouched, when the result cannot be kept: in canvas mode, without an owner, or while
// a visible window paints its own background.
bool BackgroundLayer::currentDrawing(const engine::RenderTexture* target, Drawing& drawing) const {
    if (owner_ == nullptr || menuBackdropCanvas) {
        return false;
    }
    const MainMenuWindow* current = owner_->getCurrentWindow();
    const MainMenuWindow* previous = owner_->getPreviousWindow();
    for (const MainMenuWindow* window : {current, previous}) {
        if (window != nullptr && window->isVisible() && window->paintsMenuBackground()) {
            return false;
        }
    }
    const bool leftToWindow = current != nullptr && current->drawsMenuBackdropUnder();
    const MenuStarField* stars = owner_->getStarField();
    drawing.target = target;
    drawing.cloudsAndStars =
        isVisible() && cloudsEnabled && clouds_ != nullptr && !cloudsAndStarsLeftOut && !leftToWindow;
    // Zero without clouds and stars, so that passing time alone does not make a still picture look
    // outdated. The star offset is likewise left at its default when no stars are drawn.
    drawing.step = drawing.cloudsAndStars ? clockStep() : 0;
    drawing.stars = drawing.cloudsAndStars && stars != nullptr && stars->hasStars();
    drawing.starOffset = drawing.stars ? stars->offset() : engine::Point();
    return true;
}

// True when `target` still holds the picture that would be drawn now. A change of target, step,
// star offset, or of whether clouds or stars are drawn makes it false.
bool BackgroundLayer::standsIn(const engine::RenderTexture* target) const {
    Drawing now;
    return menuBackdropKeptPerStep && keptValid_ && target != nullptr && currentDrawing(target, now) &&
           now == kept_;
}

// To be called after the backdrop was drawn into `target`. A null target or a picture that cannot
// be kept clears keptValid_, so standsIn refuses until the next good drawing.
void BackgroundLayer::drawnInto(const engine::RenderTexture* target) {
    ++targetDraws_;
    keptValid_ = target != nullptr && currentDrawing(target, kept_);
}

// The texture that holds the backdrop in the present mode: the canvas, or the scene's target when
// the backdrop is drawn straight into it.
engine::RenderTexture* BackgroundLayer::blurSource() const {
    if (menuBackdropCanvas || owner_ == nullptr) {
        return canvas_;
    }
    return owner_->getSceneTarget();
}

}  // namespace game
