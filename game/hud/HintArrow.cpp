/*
 * Makes an arrow sprite with a text label as its child and switches the pair between shown and
 * hidden. show and hide act only when the state really changes and then hand over to fade, while
 * bob moves the sprite alone. build has to run first: until it has made the arrow, show and hide
 * return false and bob does nothing.
 */
#include "game/hud/HintArrow.h"

#include <cmath>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/shell/GameSettings.h"

namespace game {

using engine::Point;

namespace {

constexpr float fadeSeconds = 1.0f;
constexpr int arrowZ = 10;

}  // namespace

void HintArrow::build(engine::Node* parent, Point position, const std::string& text) {
    arrow_ = createSprite("tutorial_arrow_right.png", Point(1.0f, 0.5f), position, parent, arrowZ, 1.0f);
    if (arrow_ == nullptr) {
        return;
    }
    text_ = createLabel("futurism_19p.fnt", text, Point(1.0f, 0.5f),
                        Point(-10.0f, arrow_->getContentSize().height / 2.0f), arrow_, noZOrder, 1.0f);
    text_->setColor(engine::RgbColor{0, 255, 0});
    arrow_->setOpacity(0);
    text_->setOpacity(0);
    if (GameSettings::instance().disableGameTips) {
        arrow_->setVisible(false);
    }
}

void HintArrow::fade(bool in) {
    // Sprite and label each run their own fade, as build sets their opacities separately.
    // Cancelling first keeps a fade still under way from working against the new one.
    for (engine::Node* node : {static_cast<engine::Node*>(arrow_), static_cast<engine::Node*>(text_)}) {
        node->cancelActions();
        node->startAction(in ? static_cast<engine::Action*>(engine::FadeIn::create(fadeSeconds))
                             : static_cast<engine::Action*>(engine::FadeOut::create(fadeSeconds)));
    }
}

bool HintArrow::show() {
    if (shown_ || arrow_ == nullptr) {
        return false;
    }
    fade(true);
    shown_ = true;
    return true;
}

bool HintArrow::hide() {
    if (!shown_ || arrow_ == nullptr) {
        return false;
    }
    fade(false);
    shown_ = false;
    return true;
}

void HintArrow::bob(float restX, float gameTime) {
    if (arrow_ != nullptr) {
        // At gameTime 0 the arrow rests at restX; when 3 * gameTime reaches about 1.57 the sine is
        // 1 and x is restX - 10.
        arrow_->setPosition(Point(restX - std::sin(gameTime * 3.0f) * 10.0f, arrow_->getPosition().y));
    }
}

}  // namespace game
