/*
 * Builds the pointer from sprites, two draw nodes and a label, then drives them from one repeating
 * update. The widgets' calls store just the text and time stamps on the cursor's own clock; update
 * turns the stamps into tooltipAlpha, and placeTooltip redraws the box from that level. The
 * arrow's opacity is shared between the press feedback in update and the fades of setRepairMode,
 * so neither may assume it owns the value.
 */
#include "game/gui/MouseCursor.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PolygonHelpers.h"
#include "game/shell/GameState.h"

namespace game {

namespace {

constexpr engine::RgbColor arrowCyan{0, 222, 255};
constexpr engine::BlendFunc additive{1, 1};  // (ONE, ONE)
// Seconds. The factor 4.0 in update is the reciprocal of this value, so the two must change
// together.
constexpr float tooltipFade = 0.25f;

}  // namespace

MouseCursor::MouseCursor() = default;

MouseCursor::~MouseCursor() {
    // Another cursor may have registered itself before this one is destroyed; clearing without the
    // test would unregister that one.
    if (GameState::instance().mouseCursor == this) {
        GameState::instance().mouseCursor = nullptr;
    }
}

MouseCursor* MouseCursor::create() {
    auto* cursor = new MouseCursor();
    if (!cursor->init()) {
        cursor->release();
        return nullptr;
    }
    return engine::autoreleased(cursor);
}

bool MouseCursor::init() {
    if (!Node::init()) {
        return false;
    }
    engine::Sprite* arrow = engine::Sprite::createFromFile("mouse_curosr_4.png");
    engine::Sprite* glow = engine::Sprite::createFromFile("mouse_curosr_4_glow.png");
    engine::Sprite* crosshair = engine::Sprite::createFromFile("cursor_crosshair.png");
    engine::Sprite* repair = engine::Sprite::createFromFile("module_repair_symbol.png");
    engine::Sprite* pan = engine::Sprite::createFromFile("pan_symbol.png");
    engine::DrawNode* outline = engine::DrawNode::create();
    engine::DrawNode* fill = engine::DrawNode::create();
    engine::LabelBMFont* label = engine::LabelBMFont::createWithWidth("", "futurism_16p.fnt", -1.0f, {});
    // The parts are tested together before one is attached or stored, so update and placeTooltip
    // can use the members without null tests once init has succeeded.
    if (arrow == nullptr || glow == nullptr || crosshair == nullptr || repair == nullptr || pan == nullptr ||
        outline == nullptr || fill == nullptr || label == nullptr) {
        return false;
    }

    arrow->setAnchorPoint(engine::Point(0.0f, 1.0f));
    arrow->setPosition(engine::Point(0.0f, 0.0f));
    arrow->setColor(arrowCyan);
    arrow->setOpacity(255);
    arrow->setBlendFunc(additive);
    const engine::Size arrowSize = arrow->getContentSize();
    glow->setAnchorPoint(engine::Point(0.5f, 0.5f));
    // Half the arrow's size centres the glow, because a child's position is measured from its
    // parent's bottom-left corner.
    glow->setPosition(engine::Point(arrowSize.width / 2.0f, arrowSize.height / 2.0f));
    glow->setColor(arrowCyan);
    arrow->addChildWithZ(glow, 1);

    crosshair->setAnchorPoint(engine::Point(0.5f, 0.5f));
    crosshair->setPosition(engine::Point(0.0f, 0.0f));
    crosshair->setScale(1.0f);
    crosshair->setColor(InterfaceColors::cyan);
    // Hidden by opacity rather than by the visible flag, so that a fade action alone can bring it
    // up; the same goes for the repair symbol. The pan symbol is switched by its flag instead,
    // which update also reads back.
    crosshair->setOpacity(0);
    repair->setAnchorPoint(engine::Point(0.5f, 0.5f));
    repair->setPosition(engine::Point(0.0f, 0.0f));
    repair->setScale(0.85f);
    repair->setColor(InterfaceColors::cyan);
    repair->setOpacity(0);
    pan->setAnchorPoint(engine::Point(0.0f, 1.0f));
    pan->setColor(arrowCyan);
    pan->setVisible(false);

    outline->installAntialiasProgram();
    label->setAnchorPoint(engine::Point(0.0f, 0.5f));
    label->setPosition(engine::Point(25.0f, -40.0f));

    arrowSprite = arrow;
    glowSprite = glow;
    crosshairSprite = crosshair;
    repairSymbol = repair;
    panSymbol = pan;
    outlineNode_ = outline;
    fillNode_ = fill;
    tooltipLabel_ = label;
    // With equal z orders the children draw in the order they are added: the box fill, then its
    // outline, then the text on top.
    for (engine::Node* child : std::initializer_list<engine::Node*>{arrow, pan, crosshair, repair, fill, outline, label}) {
        addChild(child);
    }
    setContentSize(arrowSize);
    setAnchorPoint(engine::Point(0.0f, 0.0f));
    setIgnoreAnchorForPosition(false);
    scheduleRepeating(&MouseCursor::update, updateInterval);
    return true;
}

void MouseCursor::setTooltipText(const std::string& text) {
    if (tooltipLabel_ != nullptr) {
        tooltipLabel_->setLabelText(text);
    }
}

void MouseCursor::showTooltip(const std::string& text) {
    setTooltipText(text);
    // Repeated calls while a tooltip is up change the text but keep the first stamp, so the
    // fade-in does not restart. Clearing the other stamp keeps the two fades from running
    // together. A show during a fade-out ramps up from 0 again, not from the level reached.
    if (!(tooltipShowAt > 0.0f)) {
        tooltipShowAt = clock;
        tooltipHideAt = -1.0f;
    }
}

void MouseCursor::hideTooltip() {
    // The first hide stamp is kept, so calling this every frame does not prolong the fade-out.
    if (!(tooltipHideAt > 0.0f)) {
        tooltipHideAt = clock;
        tooltipShowAt = -1.0f;
    }
}

void MouseCursor::update(float dt) {
    clock += dt;

    // A request lasts for one update, since the flag is cleared at the end. The symbol's own
    // visibility remembers the previous state, so the arrow is restored once, when the requests
    // stop.
    if (panRequested) {
        panSymbol->setVisible(true);
        arrowSprite->setVisible(false);
        glowSprite->setVisible(false);
    } else if (panSymbol->isVisible()) {
        panSymbol->setVisible(false);
        arrowSprite->setVisible(true);
        glowSprite->setVisible(true);
    }

    // The parent is looked up every time rather than kept, so a cursor moved
    // to another screen never reads a layer that is gone.
    const auto* layer = dynamic_cast<const engine::Layer*>(getParent());
    const bool held = layer != nullptr && layer->leftButtonHeld;
    // Acts on the change of the button, not on its state, so a fade running on the arrow is not
    // overwritten on each update. The opacity test leaves an arrow that has been faded out hidden.
    if (held && !arrowPressed_) {
        arrowPressed_ = true;
        if (arrowSprite->getOpacity() > 1) {
            arrowSprite->setOpacity(180);
        }
    } else if (arrowPressed_ && !held) {
        arrowPressed_ = false;
        if (arrowSprite->getOpacity() > 1) {
            arrowSprite->setOpacity(255);
        }
    }

    // Rises linearly and is capped: 0.1 s after the show the level is 0.1 * 4 * 255 = 102, from
    // 0.25 s on it is 255.
    if (tooltipShowAt > 0.0f && clock - tooltipShowAt > 0.0f) {
        tooltipAlpha = std::min(clock - tooltipShowAt, tooltipFade) * 4.0f * 255.0f;
    }
    if (tooltipHideAt > 0.0f) {
        // Scales the level left by the previous update, so the speed depends on the update rate.
        // At 120 updates a second the first three factors are about 0.967, 0.933 and 0.9, which
        // takes 255 down to about 207. At 0.25 s the factor is 0 and the level stays there.
        tooltipAlpha = tooltipAlpha * (1.0f - std::min(clock - tooltipHideAt, tooltipFade) * 4.0f);
    }
    tooltipLabel_->setOpacity(static_cast<uint8_t>(static_cast<int>(tooltipAlpha) & 0xff));

    // Shapes pile up in a draw node until cleared. Clearing before the test also removes the box
    // once the text is empty or the level has reached 0.
    fillNode_->clearShapes();
    outlineNode_->clearShapes();
    if (!tooltipLabel_->getLabelText().empty() && tooltipAlpha > 0.0f) {
        placeTooltip();
    }
    panRequested = false;
}

// Works in the cursor's own coordinates, with the label normally 25 right of and 40 below the hot
// spot. dx and dy are the corrections that keep it on the screen.
void MouseCursor::placeTooltip() {
    const float labelWidth = tooltipLabel_->getContentSize().width * tooltipLabel_->getScale();
    const engine::Point& position = getPosition();
    // The label starts 25 to the right, so the limit of 35 makes the text end at least 10 units
    // before the right edge. When overX is 50 the label moves from 25 to -25.
    const float overX = position.x + labelWidth - (static_cast<float>(engine::designWidth) - 35.0f);
    // Below a height of 60 the label is pushed up by the shortfall: at y = 20 dy is 40, which puts
    // the text's line level with the hot spot, 20 above the bottom edge.
    const float overY = position.y - 60.0f;
    const float dx = overX > 0.0f ? -overX : 0.0f;
    const float dy = overY < 0.0f ? -overY : 0.0f;
    const engine::Point labelPosition(25.0f + dx, -40.0f + dy);
    tooltipLabel_->setPosition(labelPosition);
    // The label moves with the pointer, which can rest between pixels, so it is aligned again on
    // each redraw.
    alignToPixels(tooltipLabel_);

    const float boxHeight = std::max(24.0f, tooltipLabel_->getContentSize().height);
    tooltipOutline_ = makeRoundedRectPolygon(static_cast<int>(labelWidth + 10.0f), static_cast<int>(boxHeight), 8,
                                             engine::Point(0.0f, 0.0f));
    float top = 0.0f;
    for (const engine::Point& p : tooltipOutline_) {
        top = std::max(top, p.y);
    }
    // The box is centred on the label's line wherever the label was moved
    // (also above the hot spot near the bottom edge).
    const engine::Point shift(dx + 20.0f, labelPosition.y - top / 2.0f);
    for (engine::Point& p : tooltipOutline_) {
        p = p + shift;
    }
    const auto count = static_cast<uint32_t>(tooltipOutline_.size());
    const float level = tooltipAlpha / 255.0f;
    engine::RgbaColorF glass = InterfaceColors::tooltipGlass;
    glass.a *= level;
    fillNode_->appendPolygon(tooltipOutline_.data(), count, glass,
                             0.0f, engine::RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f});
    const engine::RgbColor& amber = InterfaceColors::amber;
    // The outline's fade goes into its line width, not its colour: at level 0.5 the line is 0.75
    // wide.
    outlineNode_->appendPolygon(tooltipOutline_.data(), count, engine::RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f},
                                1.5f * level,
                                floatColor(amber));
}

// Sprites already at opacity 0 get no fade-out. Switching off does not bring the crosshair back;
// code that wants it has to fade it in itself.
void MouseCursor::setRepairMode(bool on) {
    if (on) {
        if (crosshairSprite->getOpacity() != 0) {
            crosshairSprite->startAction(engine::FadeOut::create(0.25f));
        }
        if (arrowSprite->getOpacity() != 0) {
            arrowSprite->startAction(engine::FadeOut::create(0.25f));
        }
        repairSymbol->startAction(engine::FadeIn::create(0.25f));
    } else {
        if (repairSymbol->getOpacity() != 0) {
            repairSymbol->startAction(engine::FadeOut::create(0.25f));
        }
        arrowSprite->startAction(engine::FadeIn::create(0.25f));
    }
}

}  // namespace game
