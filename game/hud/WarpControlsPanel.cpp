/*
 * Builds the retreat panel's widgets, turns button releases into a retreat or a slide of the
 * panel, and mirrors the running retreat in a time label and a sprite in the battle layer. A
 * retreat press goes to the sequence first, and the display changes when the sequence reports a
 * start. From then on update reads the sequence's state, advances it, and reacts to the steps it
 * returns. The effect sprite and its program may be missing; the rest works without them.
 */
#include "game/hud/WarpControlsPanel.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/render/GLProgram.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionTransforms.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/GameLayer.h"
#include "game/gui/EffectProgram.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"
#include "game/units/MotherShip.h"

namespace game {

using engine::Point;

namespace {

constexpr float cutCorner = 28.0f;
constexpr int retreatButtonSide = 50;
constexpr int arrowButtonSide = 30;
constexpr float countdownWidth = 130.0f;
constexpr float countdownHeight = 60.0f;
// The countdown box waits this far above its resting place: its 60 points of height then start 60
// above the panel's top, which is 50 above the screen when the panel's top sits 10 below the edge.
constexpr float countdownWaitAbove = 120.0f;
// Clears room for the countdown box: the box hangs from y 160 down to 100, and the arrow's top
// moves from 155 to 55.
constexpr float arrowDrop = 100.0f;
constexpr float effectStartScale = 3.0f;
constexpr float effectShrinkSeconds = 1.0f;
constexpr int effectZ = -1;
const char* const missingPicture = "empty_symbol_64.png";

void slide(engine::Node* node, Point target) {
    if (node != nullptr) {
        node->startAction(MoveToNonLinear::create(WarpControlsPanel::slideSeconds, target));
    }
}

// The reference from buildEffectProgram is given up once the node has the program, so this relies
// on the node holding its own.
void giveProgram(engine::Node* node, const std::string& fragmentFile) {
    if (node == nullptr) {
        return;
    }
    if (engine::GLProgram* program = buildEffectProgram(fragmentFile)) {
        node->setShaderProgram(program);
        program->release();
    }
}

}  // namespace

WarpControlsPanel::WarpControlsPanel(WarpOutHost* host) : sequence_(host) {}

// Balances the retain on the sprite and the reference kept from buildEffectProgram. Both pointers
// start null, so a panel whose init stopped early can be deleted too.
WarpControlsPanel::~WarpControlsPanel() {
    if (warpEffect_ != nullptr) {
        warpEffect_->release();
    }
    if (effectProgram_ != nullptr) {
        effectProgram_->release();
    }
}

WarpControlsPanel* WarpControlsPanel::create(WarpOutHost* host) {
    auto* panel = new WarpControlsPanel(host);
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool WarpControlsPanel::init() {
    if (!Node::init()) {
        return false;
    }
    const float w = panelWidth;
    const float h = panelHeight;
    // Runs from the bottom left up and around; with the default size the lower right corner is cut
    // from (150, 28) to (122, 0).
    const std::vector<Point> outline = {{0.0f, 0.0f}, {0.0f, h}, {w, h}, {w, cutCorner}, {w - cutCorner, 0.0f}};
    GuiWindow* frame = createPanelFrame(outline, {{Point(w, cutCorner * 2.0f), Point(w - cutCorner * 2.0f, 0.0f), 0}},
                                        cutCorner);
    if (frame == nullptr) {
        return false;
    }
    addChild(frame);
    setContentSize(engine::Size(w, h));

    engine::Node* listener = this;
    if (currentGameLayer != nullptr && currentGameLayer->hud != nullptr) {
        listener = currentGameLayer->hud->hudLayer();
    }
    menu_ = GuiMenu::create(listener);
    if (menu_ == nullptr) {
        return false;
    }
    addChildWithZ(menu_, 2);

    retreatButton_ = createIconButton(retreatTag, retreatButtonSide, retreatButtonSide, "");
    if (retreatButton_ == nullptr) {
        return false;
    }
    // The button's centre, (75, 90) at the default size; the frame picture shares it and the
    // caption sits 60 lower.
    const Point buttonAt(w / 2.0f, h - 70.0f);
    retreatButton_->setAnchorPoint(Point(0.5f, 0.5f));
    retreatButton_->setPosition(buttonAt);
    retreatButton_->tooltip = "retreat from battle";
    const PlayerProfile* profile = GameState::instance().profile;
    // The name becomes part of a file path, so it has to pass the name check before the player's
    // own icon is tried.
    if (profile != nullptr && isValidPlayerName(profile->name)) {
        retreatButton_->setImage(engine::resolveGamePath("/PLAYERS//" + profile->name + "//SHIPS//warp_icon.png"));
    }
    // Covers a missing profile and a refused name as well as an icon that gave no image.
    if (retreatButton_->getImage() == nullptr) {
        retreatButton_->setImage(missingPicture);
    }
    // Has to follow the choice of picture, because the program is set on the image node itself.
    giveProgram(retreatButton_->getImage(), "warp_symbo_shader.fsh");
    menu_->addWidget(retreatButton_);
    createSprite("warp_button_frame.png", Point(0.5f, 0.5f), buttonAt, this, 1, 0.8f);
    engine::LabelBMFont* caption =
        createLabel("futurism_16p.fnt", "retreat", Point(0.5f, 0.5f), buttonAt - Point(0.0f, 60.0f), this, 1, 1.0f);
    caption->setColor(InterfaceColors::cyan);
    alignToPixels(caption);

    arrowButton_ = createIconButton(arrowTag, arrowButtonSide, arrowButtonSide, "parts_page_back_arrow.png");
    if (arrowButton_ == nullptr) {
        return false;
    }
    arrowButton_->setAnchorPoint(Point(0.0f, 1.0f));
    // The arrow lies outside the panel's right edge so that it stays in reach when the panel is
    // closed: with the panel's left edge at -150, the arrow's left edge is at -150 + 160 = 10 on
    // screen.
    arrowButton_->setPosition(Point(w + 10.0f, h - 5.0f));
    if (engine::Node* image = arrowButton_->getImage()) {
        image->setScale(arrowImageScale);
    }
    menu_->addWidget(arrowButton_);

    countdownBox_ = createValueBox(countdownWidth, countdownHeight);
    if (countdownBox_ == nullptr) {
        return false;
    }
    countdownBox_->setAnchorPoint(Point(0.0f, 1.0f));
    countdownBox_->setPosition(Point(w + 10.0f, h + countdownWaitAbove));
    addChild(countdownBox_);
    const engine::Size box = countdownBox_->getContentSize();
    // The two labels meet at the box's middle: this one stands 1 above it and the time hangs 1
    // below it.
    engine::LabelBMFont* warpIn = createLabel("futurism_24p.fnt", "warp in", Point(0.5f, 0.0f),
                                              Point(box.width / 2.0f, box.height / 2.0f + 1.0f), countdownBox_, 1, 0.8f);
    warpIn->setColor(InterfaceColors::cyan);
    timeLabel_ = createLabel("futurism_24p.fnt", "00:00", Point(0.5f, 1.0f),
                             Point(box.width / 2.0f, box.height / 2.0f - 1.0f), countdownBox_, 1, 1.0f);
    timeLabel_->setColor(InterfaceColors::amber);

    // The result is ignored on purpose: a panel without the effect is still usable, and later code
    // checks the sprite for null.
    createWarpEffect();
    // Counts as open although the factory places it off screen, since the HUD slides it in; the
    // first arrow press therefore closes it.
    open_ = true;
    return true;
}

// The sprite goes into the battle layer, not the panel, because it is placed at the mothership
// sprite's position. It stays hidden until a retreat starts.
bool WarpControlsPanel::createWarpEffect() {
    if (currentGameLayer == nullptr) {
        return false;
    }
    warpEffect_ = engine::Sprite::createFromFile("warp_gate_texture.png");
    if (warpEffect_ == nullptr) {
        engine::logMessage("WARP EFFECT: warp_gate_texture.png could not be loaded");
        return false;
    }
    warpEffect_->retain();
    warpEffect_->setAnchorPoint(Point(0.5f, 0.5f));
    warpEffect_->setScale(effectStartScale);
    warpEffect_->setVisible(false);
    effectProgram_ = buildEffectProgram("warp_gate_shader.fsh");
    // Without the program timeUniform_ stays -1 and update leaves the clock alone. The resolution
    // is the picture's unscaled size, so it is set once and does not follow the growing scale.
    if (effectProgram_ != nullptr) {
        warpEffect_->setShaderProgram(effectProgram_);
        const engine::Size size = warpEffect_->getContentSize();
        effectProgram_->setUniform2f("resolution", size.width, size.height);
        timeUniform_ = effectProgram_->uniformLocation("time");
    }
    currentGameLayer->addChildWithZ(warpEffect_, effectZ);
    return true;
}

void WarpControlsPanel::widgetEvent(int widgetTag, int eventCode, engine::Node* sender) {
    deferredWidgetEvent(sender, widgetTag, eventCode);
}

void WarpControlsPanel::deferredWidgetEvent(engine::Node* /*sender*/, int widgetTag, int eventCode) {
    if (eventCode != GuiEventReleased) {
        return;
    }
    if (widgetTag == retreatTag) {
        retreatPressed();
    } else if (widgetTag == arrowTag) {
        arrowPressed();
    }
}

// Ignored while a retreat runs, so no new slide begins under the countdown.
void WarpControlsPanel::arrowPressed() {
    if (sequence_.isRunning()) {
        return;
    }
    engine::Node* image = arrowButton_ != nullptr ? arrowButton_->getImage() : nullptr;
    // The vertical scale is kept as it is; going from 0.6 to -0.6 in x alone mirrors the arrow.
    const float y = image != nullptr ? image->getScaleY() : arrowImageScale;
    if (open_) {
        // At x -150 the panel's right edge meets the screen's left edge.
        slide(this, Point(-panelWidth, shownPosition.y));
        if (image != nullptr) {
            image->startAction(engine::ScaleTo::createXY(slideSeconds, -arrowImageScale, y));
        }
    } else {
        slide(this, shownPosition);
        if (image != nullptr) {
            image->startAction(engine::ScaleTo::createXY(slideSeconds, arrowImageScale, y));
        }
    }
    // Flips when the slide starts, so it tells where the panel is heading, not whether it has
    // arrived.
    open_ = !open_;
}

// A refused press or one during a running retreat changes nothing here, which also keeps the arrow
// from dropping a second time.
void WarpControlsPanel::retreatPressed() {
    if (sequence_.press() != WarpOutSequence::Press::Started) {
        return;
    }
    showCountdown();
    // The arrow drops beside the button, where the button's hint would hide it.
    if (retreatButton_ != nullptr) {
        retreatButton_->dismissTooltip();
    }
    // Written at once so that the box does not slide in with its placeholder time.
    if (timeLabel_ != nullptr) {
        timeLabel_->setText(sequence_.countdownText().c_str(), true);
        timeLabel_->setColor(sequence_.countdownColor());
        alignToPixels(timeLabel_);
    }
    MotherShip* mother = WarpOutSequence::motherShip();
    if (warpEffect_ != nullptr && mother != nullptr && mother->sprite != nullptr) {
        // Taken once at the press; update changes the effect's scale but not its place.
        effectPosition_ = mother->sprite->getPosition();
        warpEffect_->setPosition(effectPosition_);
        warpEffect_->setVisible(true);
    }
}

// The box goes to a fixed place, but the arrow moves relative to where it is, so a second call
// would lower it by another 100.
void WarpControlsPanel::showCountdown() {
    slide(countdownBox_, Point(panelWidth + 10.0f, panelHeight));
    if (arrowButton_ != nullptr) {
        slide(arrowButton_, arrowButton_->getPosition() - Point(0.0f, arrowDrop));
    }
}

void WarpControlsPanel::update(float /*dt*/) {
    // Both states are read before the sequence advances, because its update can start the fade or
    // end the run.
    const bool running = sequence_.isRunning();
    const bool fadedBefore = sequence_.fadeStarted();
    if (running && timeLabel_ != nullptr) {
        timeLabel_->setText(sequence_.countdownText().c_str(), true);
        timeLabel_->setColor(sequence_.countdownColor());
        alignToPixels(timeLabel_);
    }
    // The effect grows up to the fade and then holds its size. With no mothership the height is 0,
    // which gives scale 0.
    if (running && !fadedBefore && warpEffect_ != nullptr) {
        MotherShip* mother = WarpOutSequence::motherShip();
        const float height = mother != nullptr && mother->sprite != nullptr
                                 ? mother->sprite->getContentSize().height * mother->sprite->getScaleY()
                                 : 0.0f;
        warpEffect_->setScale(sequence_.effectScale(height));
    }
    const WarpOutSequence::Steps steps = sequence_.update();
    if (steps.fadeStarted && timeLabel_ != nullptr) {
        timeLabel_->setText(sequence_.countdownText().c_str(), true);
        alignToPixels(timeLabel_);
    }
    // The growth above writes the scale until the fade has started, so the fade must come no later
    // than the parking for this shrink to run undisturbed.
    if (steps.parked && warpEffect_ != nullptr) {
        warpEffect_->startAction(engine::ScaleTo::create(effectShrinkSeconds, 0.0f));
    }
    // Runs outside a retreat too, so the shader's time follows the battle clock from the start.
    if (warpEffect_ != nullptr && effectProgram_ != nullptr && timeUniform_ >= 0) {
        effectProgram_->setUniform1f("time", battleClock);
    }
}

// Both positions share one height, so sliding in is purely horizontal. Without a HUD the panel has
// no parent and the caller must retain it.
WarpControlsPanel* createWarpControlsPanel(engine::Node* hud, float screenHeight, WarpOutHost* host) {
    WarpControlsPanel* panel = WarpControlsPanel::create(host);
    if (panel == nullptr) {
        return nullptr;
    }
    panel->setAnchorPoint(Point(0.0f, 1.0f));
    panel->setPosition(Point(-390.0f, screenHeight - 10.0f));
    panel->shownPosition = Point(10.0f, screenHeight - 10.0f);
    if (hud != nullptr) {
        hud->addChild(panel);
    }
    return panel;
}

}  // namespace game
