/*
 * Runs an on/off control whose state is a single flag, shown either by a sliding knob and a light
 * or by a picture that brightens and dims. A press flips the flag through setOn, stamps the widget
 * clock and then reports, so a listener reads the new state. For the slide style setOn starts
 * actions on the knob and light; for the image toggle every enabled update writes the opacity
 * again from the flag and the fade ratio. Radio toggles reach their siblings through a shared list
 * of plain pointers, which the destructor keeps free of dead members.
 */
#include "game/gui/GuiSwitch.h"

#include <algorithm>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "engine/scene/ActionComposites.h"
#include "engine/scene/ActionMoves.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiDrawing.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PolygonHelpers.h"

namespace game {

namespace {


constexpr engine::RgbColor lightGreen{0, 255, 0};
constexpr engine::RgbColor lightRed{255, 0, 0};

}  // namespace

GuiSwitch::~GuiSwitch() {
    // The list does not keep its members alive, so the entry must go before the memory does.
    // Erasing what remove leaves over takes out every entry for this widget and changes nothing
    // when there is none.
    if (group) {
        group->erase(std::remove(group->begin(), group->end(), this), group->end());
    }
}

GuiSwitch* GuiSwitch::create(int tag, int32_t style, const engine::RgbColor& color, const std::string& caption) {
    auto* widget = new GuiSwitch();
    if (!widget->init(tag, color, caption, style)) {
        widget->release();
        return nullptr;
    }
    return engine::autoreleased(widget);
}

GuiSwitch* GuiSwitch::createImageToggle(int tag, const engine::RgbColor& color, int width, int height,
                                        const std::string& imageFile, const std::string& caption) {
    auto* widget = new GuiSwitch();
    if (!widget->initImageToggle(tag, color, imageFile, caption, width, height)) {
        widget->release();
        return nullptr;
    }
    return engine::autoreleased(widget);
}

bool GuiSwitch::init(int tag, const engine::RgbColor& color, const std::string& caption, int32_t style) {
    if (!GuiWidget::init()) {
        return false;
    }
    setKind(GuiWidgetKindSwitch);
    style_ = style;
    setTag(tag);
    if (style != StyleSlide) {
        return true;
    }
    std::vector<engine::Point> track = makeRoundedRectPolygon(60, 30, 10, engine::Point(0.0f, 0.0f));
    // The 60 by 30 track moves in by 3 on both axes to sit in the middle of a 66 by 36 picture,
    // which leaves room for its 1.5 outline at the borders.
    for (engine::Point& p : track) {
        p = p + engine::Point(3.0f, 3.0f);
    }
    body_ = renderPolygonSprite(track, 66, 36, engine::RgbaColorF{0.05f, 0.05f, 0.05f, 0.5f}, 1.5f,
                                floatColor(color, 1.0f));
    knob_ = createRoundedSquareSprite(24, 1.5f, color);
    if (body_ == nullptr || knob_ == nullptr) {
        return false;
    }
    body_->setBlendFunc(engine::BlendFunc{});
    addChild(body_);
    setContentSize(body_->getContentSize());
    addChild(knob_);

    // Both places lie 14.52 from the middle of the 66 wide picture (33 + 14.52 = 47.52 and 33 -
    // 14.52 = 18.48), at half its height of 36.
    onPosition_ = engine::Point(47.52f, 18.0f);
    offPosition_ = engine::Point(18.48f, 18.0f);
    on_ = false;
    knob_->setPosition(offPosition_);
    setDisabled(false);

    caption_ = createLabel("futurism_16p.fnt", caption, engine::Point(0.5f, 0.0f), engine::Point(33.0f, 36.0f), this,
                           noZOrder, 1.0f);
    // The switch starts off with the knob at offPosition_, so the light starts at the free place,
    // onPosition_.
    light_ = createSprite("switch_indicator_light.png", engine::Point(0.5f, 0.5f), onPosition_, this, noZOrder, 0.25f);
    if (light_ != nullptr) {
        light_->setColor(lightRed);
    }
    return true;
}

bool GuiSwitch::initImageToggle(int tag, const engine::RgbColor& color, const std::string& imageFile,
                                const std::string& caption, int width, int height) {
    if (!GuiWidget::init()) {
        return false;
    }
    on_ = false;
    setDisabled(false);
    style_ = StyleImageToggle;
    setKind(GuiWidgetKindSwitch);
    setTag(tag);
    if (!imageFile.empty()) {
        setContentSize(engine::Size(60.0f, 30.0f));
        image_ = createSprite(imageFile, engine::Point(0.5f, 0.5f), engine::Point(30.0f, 15.0f), this, noZOrder, 1.0f);
    }
    if (!caption.empty()) {
        body_ = createRoundedRectSprite(true, 1.0f, static_cast<float>(width), static_cast<float>(height), color,
                                        InterfaceColors::panelFill, 1.8f);
        if (body_ == nullptr) {
            return false;
        }
        body_->setAnchorPoint(engine::Point(0.0f, 0.0f));
        body_->setPosition(engine::Point(0.0f, 0.0f));
        addChildWithZ(body_, -1);
        const engine::Size bodySize = body_->getContentSize();
        setContentSize(bodySize);
        // Without a picture the body stands in as the image, so getImage returns the body. The
        // test against body_ further down then keeps the body from being scaled as if it were a
        // picture.
        if (image_ == nullptr) {
            image_ = body_;
        }
        // The caption sits on the body (the picture may be scaled below).
        caption_ = createLabel("futurism_16p.fnt", caption, engine::Point(0.5f, 0.5f),
                               engine::Point(bodySize.width / 2.0f, bodySize.height / 2.0f), body_, noZOrder, 1.0f);
        if (caption_ != nullptr && caption.size() < 2) {
            caption_->setVisible(false);
        }
        if (!imageFile.empty() && image_ != body_ && image_ != nullptr) {
            const engine::Size picture = image_->getContentSize();
            const float larger = std::max(picture.width, picture.height);
            image_->setPosition(engine::Point(bodySize.width / 2.0f, bodySize.height / 2.0f));
            // The picture's longer side becomes three quarters of the body's width; the body's
            // height plays no part. A 50 by 200 picture on a body 100 wide gets the scale 75 / 200
            // = 0.375 and shows at 18.75 by 75. The check keeps an empty picture from dividing by
            // zero.
            if (larger > 0.0f) {
                image_->setScale(0.75f * bodySize.width / larger);
            }
            setContentSize(bodySize);
        }
    }
    applyToggleOpacity(150.0f);
    return true;
}

void GuiSwitch::applyToggleOpacity(float value) {
    // The clamp comes before the narrowing to 8 bits, because a value outside 0 to 255 would
    // otherwise wrap round to an unrelated opacity.
    const auto opacity = static_cast<uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
    if (image_ != nullptr) {
        image_->setOpacity(opacity);
    }
    if (body_ != nullptr) {
        body_->setOpacity(opacity);
    }
}

// A toggle whose group is set but does not list it is no member, so pressing it while on turns it
// off even in radio mode.
bool GuiSwitch::isGroupMember() const {
    if (!group) {
        return false;
    }
    return std::any_of(group->begin(), group->end(),
                       [this](const GuiSwitch* member) { return member->getWidgetId() == getWidgetId(); });
}

void GuiSwitch::setOn(bool on) {
    // Leaving early keeps a repeated call from restarting the slide and the light's fade. It also
    // lets a radio press call setOn(false) on siblings that are already off without effect.
    if (on == on_) {
        return;
    }
    if (style_ == StyleSlide) {
        if (knob_ != nullptr) {
            knob_->startAction(MoveToNonLinear::create(0.25f, on ? onPosition_ : offPosition_));
        }
        if (light_ != nullptr) {
            const engine::RgbColor tint = on ? lightGreen : lightRed;
            // The light moves and changes colour while faded out. Those three steps take 0.3 s, so
            // it begins to reappear just after the knob's 0.25 s slide has ended.
            light_->startAction(engine::Sequence::createFromList(
                {engine::FadeOut::create(0.1f), engine::MoveTo::create(0.1f, on ? offPosition_ : onPosition_),
                 engine::TintTo::create(0.1f, tint.r, tint.g, tint.b), engine::FadeIn::create(0.5f)}));
        }
    } else {
        applyToggleOpacity(on ? 255.0f : 150.0f);
    }
    on_ = on;
}

// Unlike setOn this has no early return, so a panel can use it to put the knob and light in place
// even when the flag already matches.
void GuiSwitch::setOnInstant(bool on) {
    if (knob_ != nullptr) {
        knob_->setPosition(on ? onPosition_ : offPosition_);
    }
    if (light_ != nullptr) {
        light_->setColor(on ? lightGreen : lightRed);
        light_->startAction(engine::Sequence::createFromList({engine::FadeOut::create(0.5f),
                                                              engine::MoveTo::create(0.01f, on ? offPosition_ : onPosition_),
                                                              engine::FadeIn::create(0.25f)}));
    }
    on_ = on;
}

void GuiSwitch::update(float dt) {
    // Returning before the base update also stops the widget clock, so a pending auto-off waits
    // while the switch is disabled.
    if (isDisabled()) {
        return;
    }
    GuiWidget::update(dt);
    // The delay runs on the widget clock from the last press. With a press at 10 and a delay of 5,
    // the switch goes off at the first poll after 15.
    if (on_ && autoOffDelay > 0.0f && getWidgetClock() - lastPressTime_ > autoOffDelay) {
        setOn(false);
    }
    if (style_ == StyleImageToggle) {
        // The fade scales both levels: at ratio 0.5 a toggle that is on gets 127 and one that is
        // off gets 75. The caption is set separately because applyToggleOpacity covers only the
        // picture and body.
        const float value = (on_ ? 255.0f : 150.0f) * getAlphaRatio();
        applyToggleOpacity(value);
        if (caption_ != nullptr) {
            caption_->setOpacity(static_cast<uint8_t>(std::clamp(static_cast<int>(value), 0, 255)));
        }
    }
}

void GuiSwitch::onPress() {
    if (isDisabled()) {
        return;
    }
    if (on_) {
        // This return comes before the time stamp, the report and the sound, so pressing the
        // active member leaves no trace.
        if (radio && isGroupMember()) {
            return;
        }
        setOn(false);
    } else {
        setOn(true);
    }
    lastPressTime_ = getWidgetClock();
    report(GuiEventPressed);
    // A slide switch clicks both ways, an image toggle only when it ends up on.
    if (style_ == StyleSlide || on_) {
        playInterfaceSound(sound > -1 ? sound : defaultSound);
    }
    // The siblings go off after the report, so a listener that reads them during the event still
    // finds the previous one on. They send no event of their own.
    if (style_ == StyleImageToggle && radio && group && on_) {
        const GuiSwitchGroup members = *group;
        for (GuiSwitch* member : members) {
            if (member->getWidgetId() != getWidgetId()) {
                member->setOn(false);
            }
        }
    }
}

void GuiSwitch::onRelease() {
    if (!isDisabled() && style_ == StyleImageToggle) {
        report(GuiEventReleased);
    }
}

}  // namespace game
