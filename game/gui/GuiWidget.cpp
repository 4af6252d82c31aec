/*
 * Keeps the state that the controls share and connects each one to its menu, the pointer and the
 * listener. The menu sets the owner and hands over the pointer; update then advances the widget
 * clock, derives the fade ratio from it and compares the pointer with the content box to notice
 * entering and leaving. Starting a timed fade only records times, so the ratio moves when update
 * runs. Events take a direct path from report to the menu's listener.
 */
#include "game/gui/GuiWidget.h"

#include <algorithm>

#include "game/gui/GuiMenu.h"
#include "game/gui/InterfaceSound.h"
#include "game/gui/MouseCursor.h"
#include "game/shell/GameState.h"

namespace game {

namespace {
int32_t widgetIdCounter = 0;
}  // namespace

// Reads the counter without advancing it; init is what takes an id, starting from 0.
int32_t GuiWidget::nextWidgetId() { return widgetIdCounter; }

GuiWidget::~GuiWidget() {
    if (owner_ != nullptr) {
        owner_->forgetWidget(this);
    }
    if (cursor_ != nullptr) {
        cursor_->release();
    }
}

bool GuiWidget::init() {
    if (!Node::init()) {
        return false;
    }
    alphaRatio_ = 1.0f;
    fadeFloor = 0.0f;
    widgetClock_ = 0.0f;
    widgetId_ = widgetIdCounter++;
    MouseCursor* cursor = GameState::instance().mouseCursor;
    // The new cursor is retained before the old one is released, so a repeated init that finds the
    // same cursor never drops its last reference in between.
    if (cursor != nullptr) {
        cursor->retain();
    }
    if (cursor_ != nullptr) {
        cursor_->release();
    }
    cursor_ = cursor;
    // -1 means no fade is running; the clock starts at 0, so a real start time stays above it.
    fadeInStart_ = -1.0f;
    fadeOutStart_ = -1.0f;
    hovered_ = false;
    fadeUsed_ = false;
    disabled_ = false;
    tooltip.clear();
    return true;
}

void GuiWidget::update(float dt) {
    widgetClock_ += dt;
    if (fadeOutStart_ > -1.0f) {
        const float t = fadeProgress(fadeOutStart_);
        // With a duration of 0.5, a fade out begun at 2.0 has t = 0.4 at 2.2, giving ratio 0.6; a
        // floor of 0.7 would hold it at 0.7.
        alphaRatio_ = std::max(1.0f - t, fadeFloor);
        if (t >= 1.0f) {
            fadeOutStart_ = -1.0f;
        }
    }
    if (fadeInStart_ > -1.0f) {
        const float t = fadeProgress(fadeInStart_);
        alphaRatio_ = std::max(t, fadeFloor);
        if (t >= 1.0f) {
            fadeInStart_ = -1.0f;
        }
    }
    const bool over = isMouseOver() && shownInScene();
    if (!hovered_ && over) {
        hovered_ = true;
        if (!tooltip.empty() && cursor_ != nullptr) {
            cursor_->showTooltip(tooltip);
        }
    } else if (hovered_ && !over) {
        hovered_ = false;
        if (!tooltip.empty() && cursor_ != nullptr) {
            cursor_->hideTooltip();
        }
    }
}

void GuiWidget::dismissTooltip() {
    // hovered_ stays true, so update does not show the tooltip again until the pointer has left
    // and returned.
    if (hovered_ && !tooltip.empty() && cursor_ != nullptr) {
        cursor_->hideTooltip();
    }
}

float GuiWidget::fadeProgress(float start) const {
    // A fade of no duration is complete at once.
    if (fadeDuration_ <= 0.0f) {
        return 1.0f;
    }
    return std::min(fadeDuration_, widgetClock_ - start) / fadeDuration_;
}

void GuiWidget::setDisabled(bool disabled) { disabled_ = disabled; }

void GuiWidget::fadeIn(float duration, bool instant) {
    if (alphaRatio_ >= 1.0f) {
        return;
    }
    if (instant) {
        alphaRatio_ = 1.0f;
        return;
    }
    fadeInStart_ = widgetClock_;
    // Only one fade may run: update handles both, and the fade in would overwrite the other's
    // ratio.
    fadeOutStart_ = -1.0f;
    fadeDuration_ = duration;
    fadeUsed_ = true;
}

void GuiWidget::fadeOut(float duration, bool instant) {
    if (alphaRatio_ < 1.0f) {
        return;
    }
    if (instant) {
        alphaRatio_ = 0.0f;
        return;
    }
    fadeOutStart_ = widgetClock_;
    fadeInStart_ = -1.0f;
    fadeDuration_ = duration;
    fadeUsed_ = true;
}

engine::Point GuiWidget::pointerInWidgetSpace() {
    if (owner_ == nullptr) {
        return {};
    }
    const engine::Point inMenu(static_cast<float>(pointerX_), static_cast<float>(pointerY_));
    const engine::Point world = engine::pointApplyAffineTransform(inMenu, owner_->localToWorldTransform());
    return engine::pointApplyAffineTransform(world, worldToLocalTransform());
}

bool GuiWidget::shownInScene() const {
    for (const engine::Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool GuiWidget::isMouseOver() {
    // Needed because pointerInWidgetSpace returns (0, 0) without an owner, which would count as
    // inside.
    if (owner_ == nullptr) {
        return false;
    }
    const engine::Point p = pointerInWidgetSpace();
    const engine::Size& size = getContentSize();
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= size.width && p.y <= size.height;
}

void GuiWidget::report(int32_t code) {
    if (owner_ == nullptr) {
        return;
    }
    engine::Node* listener = owner_->getListener();
    if (listener != nullptr) {
        listener->widgetEvent(getTag(), code, this);
    }
}

// The game:: prefix reaches the free function; the bare name would call this method again without
// end.
void GuiWidget::playInterfaceSound(int32_t soundId) { game::playInterfaceSound(static_cast<SoundId>(soundId)); }

}  // namespace game
