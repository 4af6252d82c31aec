/*
 * Builds a panel that quotes the fortification of one star system and lets the player upgrade or
 * dismantle it. toggleForSystem stores the system and seeds the slider; from then on each update
 * reprices the slider's displayed value into quote_ and refreshes the labels, so slider movement
 * needs no event of its own. Button releases arrive in widgetEvent and pass the same system and
 * slider value to the fortification rules. A null system_ means closed, which stops the pricing
 * and the link line. The slide, the link line and the floating number are timed by menuClock, not
 * by update's dt.
 */
#include "game/galaxy_panels/StarSystemInfoPanel.h"

#include <algorithm>
#include <string>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_panels/GalaxyPanelSupport.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MenuClock.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/gui/ProgressBar.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

namespace {

constexpr float width = 250.0f;
constexpr float height = 400.0f;
constexpr float cut = 28.0f;
// Distance in map units, unlike the panel measures above: the camera is aimed this far to the
// right of the system.
constexpr float zoomOffset = 360.0f;
constexpr float zoomSeconds = 0.5f;
constexpr int openSound = 8;
constexpr int closeSound = 9;
constexpr int upgradeSound = 15;
const engine::RgbColor red{255, 0, 0};
const engine::RgbColor green{0, 255, 0};
const engine::RgbaColorF yellow{1.0f, 1.0f, 0.0f, 1.0f};

// Called every frame for several labels, so unchanged text is left alone and costs no new layout.
// Pixel alignment is repeated after a change because the label's size may differ with the new
// text.
void setText(engine::LabelBMFont* label, const std::string& text) {
    if (label != nullptr && label->getLabelText() != text) {
        label->setText(text.c_str(), true);
        alignToPixels(label);
    }
}

// Drops the fraction instead of rounding: 99.9 is shown as "99".
std::string whole(float value) { return std::to_string(static_cast<int>(value)); }

}  // namespace

StarSystemInfoPanel::~StarSystemInfoPanel() = default;

// Returns null when init fails, after deleting the half-built panel. On success the panel is
// autoreleased, so the caller must not delete it.
StarSystemInfoPanel* StarSystemInfoPanel::create() {
    auto* panel = new StarSystemInfoPanel();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool StarSystemInfoPanel::init() {
    if (!Node::init()) {
        return false;
    }
    // Eight points, two for each corner cut by 28: the lower left corner becomes (28, 0) and (0,
    // 28), the upper right one (222, 400) and (250, 372).
    const std::vector<Point> outline = {{cut, 0.0f},          {0.0f, cut},         {0.0f, height - cut},
                                        {cut, height},        {width - cut, height}, {width, height - cut},
                                        {width, cut},         {width - cut, 0.0f}};
    GuiWindow* frame = createPanelFrame(outline, {}, cut);
    if (frame == nullptr) {
        return false;
    }
    addChild(frame);
    setContentSize(engine::Size(width, height));
    const float middle = width / 2.0f;
    createLabel("futurism_16p.fnt", "system", Point(0.5f, 0.5f), Point(middle, height - 25.0f), this, 1, 1.0f)
        ->setColor(InterfaceColors::cyan);
    title_ = createLabel("futurism_19p.fnt", "", Point(0.5f, 0.5f), Point(middle, height - 50.0f), this, 1, 1.0f);
    title_->setColor(InterfaceColors::amber);

    // The strength now, behind the icon of the fortification's kind.
    const Point valueAt(middle + 10.0f, height - 100.0f);
    current_ = createLabel("futurism_24p.fnt", "0", Point(0.0f, 0.5f), valueAt, this, 1, 1.0f);
    metalIcon_ = createGlowSymbol("resource_symbol_64.png", Point(1.0f, 0.5f), valueAt - Point(8.0f, 0.0f), this, 1, 0.5f);
    fuelIcon_ = createGlowSymbol("nuke_symbol_64.png", Point(1.0f, 0.5f), valueAt - Point(44.0f, 0.0f), this, 1, 0.5f);
    defenceIcon_ = createGlowSymbol("queen_strain_strenght_symbol.png", Point(1.0f, 0.5f), valueAt - Point(8.0f, 0.0f),
                                    this, 1, 1.0f);

    GuiMenu* menu = GuiMenu::create(this);
    if (menu == nullptr) {
        return false;
    }
    addChildWithZ(menu, 2);
    slider_ = GuiSlider::create("upgrade system", sliderTag, 1, 0.0f);
    if (slider_ == nullptr) {
        return false;
    }
    slider_->setAnchorPoint(Point(0.5f, 0.5f));
    slider_->setPosition(Point(middle, 185.0f));
    slider_->enableHoverValue();
    menu->addWidget(slider_);
    // The marker is a child of the slider, so its position is in the slider's own coordinates. It
    // starts without a place; updateUpgradeCost sets it.
    marker_ = createSprite("build_direction_arrow.png", Point(0.5f, 1.0f), Point(), slider_, 3, 0.4f);
    marker_->setColor(InterfaceColors::amber);

    // The strength the slider chooses.
    newValue_ = createLabel("futurism_19p.fnt", "0", Point(0.0f, 0.5f), Point(middle + 10.0f, 140.0f), this, 1, 1.0f);

    // Each row also names the field that receives its button, so the loop below can fill both
    // fields.
    const struct {
        int tag;
        const char* image;
        const char* tooltip;
        float y;
        GuiButton** button;
    } buttons[] = {{upgradeTag, "ship_edit_buttons_plus_neutral.png", "upgrade system fortification", 95.0f,
                    &upgradeButton_},
                   {dismantleTag, "retry_symbol.png", "recycle fortification and get part of spent resources back",
                    45.0f, &dismantleButton_}};
    for (const auto& b : buttons) {
        GuiButton* button = createIconButton(b.tag, 30, 30, b.image);
        if (button == nullptr) {
            return false;
        }
        button->setAnchorPoint(Point(0.5f, 0.5f));
        button->setPosition(Point(45.0f, b.y));
        button->tooltip = b.tooltip;
        menu->addWidget(button);
        *b.button = button;
    }
    createGlowSymbol("resource_symbol_real_64.png", Point(0.5f, 0.5f), Point(85.0f, 95.0f), this, 1, 0.3f);
    cost_ = createLabel("futurism_19p.fnt", "0", Point(0.0f, 0.5f), Point(102.0f, 95.0f), this, 1, 1.0f);
    createGlowSymbol("resource_symbol_64.png", Point(0.5f, 0.5f), Point(85.0f, 45.0f), this, 1, 0.3f);
    refund_ = createLabel("futurism_19p.fnt", "0", Point(0.0f, 0.5f), Point(102.0f, 45.0f), this, 1, 1.0f);
    refund_->setColor(InterfaceColors::amber);
    // No kind is known before the first opening; showFortificationKind turns on the icons that
    // fit.
    for (engine::Sprite* icon : {metalIcon_, fuelIcon_, defenceIcon_}) {
        icon->setVisible(false);
    }
    return true;
}

// Reads the value the bar displays at this moment. The quote and upgradePressed both use it, so
// the price shown and the upgrade asked for rest on the same reading. Gives 0 without a slider or
// bar.
float StarSystemInfoPanel::barValue() const {
    return slider_ != nullptr && slider_->getBar() != nullptr ? slider_->getBar()->displayedValue : 0.0f;
}

// Systems are compared by id, not by address, so a second call for the shown system closes the
// panel. A call for another system while open switches over directly, without hide.
void StarSystemInfoPanel::toggleForSystem(StarSystemData* system) {
    if (system == nullptr) {
        return;
    }
    if (system_ != nullptr && system_->systemId == system->systemId) {
        hide();
        return;
    }
    system_ = system;
    // Must follow the assignment of system_, because an extraction kind reads its metal and fuel
    // limits from there.
    showFortificationKind(system->fortificationType);
    openTime_ = menuClock;
    if (system->fortificationType == FortificationDefence) {
        setText(title_, "DEFENSE SYSTEM");
    } else if (system->fortificationType == FortificationExtraction) {
        setText(title_, "EXTRACTION SYSTEM");
    }
    // The quote has to be renewed before the slider is set: currentRatio would otherwise still
    // belong to the system shown before. The slider then starts at the strength the system already
    // has.
    updateUpgradeCost();
    slider_->setValue(quote_.currentRatio);
    if (zoomAtPoint) {
        zoomAtPoint(system->position + Point(zoomOffset, 0.0f), zoomSeconds);
    }
    slidePanel(this, shownPosition);
    playHudSound(openSound);
}

void StarSystemInfoPanel::hide() {
    slidePanel(this, hiddenPosition);
    // Clearing system_ makes updateUpgradeCost return early, so the last figures stay readable
    // while the panel slides out. It also lets the next click on the same system open it again.
    system_ = nullptr;
    openTime_ = 0.0f;
    playHudSound(closeSound);
}

void StarSystemInfoPanel::showFortificationKind(int32_t kind) {
    if (sliderIcon_ != nullptr) {
        sliderIcon_->removeFromParent();
        sliderIcon_ = nullptr;
    }
    auto sliderIcon = [this](const char* image, float scale) {
        sliderIcon_ = createGlowSymbol(image, Point(0.5f, 0.5f), Point(25.0f, -30.0f), slider_, 3, scale);
    };
    metalIcon_->setVisible(false);
    fuelIcon_->setVisible(false);
    if (kind == FortificationDefence) {
        defenceIcon_->setVisible(true);
        sliderIcon("queen_strain_strenght_symbol.png", 1.0f);
    } else if (kind == FortificationExtraction && system_ != nullptr) {
        if (system_->maxMetalExtraction > 0.0f) {
            sliderIcon("resource_symbol_64.png", 0.4f);
            metalIcon_->setVisible(true);
        }
        if (system_->maxFuelExtraction > 0.0f) {
            sliderIcon("nuke_symbol_64.png", 0.4f);
            fuelIcon_->setVisible(true);
        }
        defenceIcon_->setVisible(false);
        metalIcon_->setVisible(true);
    }
    current_->setVisible(true);
}

// Prices the slider's current value and writes the result to the labels. It runs every frame while
// a system is shown, so a change in the player's metal or in the system appears without a separate
// notice.
void StarSystemInfoPanel::updateUpgradeCost() {
    if (system_ == nullptr) {
        return;
    }
    const float bar = barValue();
    quote_ = quoteFortification(*system_, bar);
    // Without a profile the player counts as having no metal, so a cost above 0 shows red.
    const PlayerProfile* profile = GameState::instance().profile;
    const float metal = profile != nullptr ? profile->resourceAmount : 0.0f;
    setText(newValue_, whole(quote_.newStrength));
    // The hue runs from 0 (red) to 120 (green) with the slider: a bar at 0.5 gives 60, yellow.
    newValue_->setColor(colorFromHsl(static_cast<int>(std::clamp(bar, 0.0f, 1.0f) * 120.0f), 100, 50));
    // A negative cost is shown as 0. The colour compares the unrounded cost, and a cost exactly
    // equal to the metal in stock is still green.
    setText(cost_, whole(std::max(quote_.cost, 0.0f)));
    cost_->setColor(quote_.cost > metal ? red : green);
    setText(current_, whole(quote_.currentValue));
    setText(refund_, std::to_string(quote_.refund));
    const Point low = slider_->getKnobMinimum();
    const Point high = slider_->getKnobMaximum();
    // Places the marker under the knob's position for the present strength. With knob ends at x 20
    // and 220 and a ratio of 0.25 it stands at 20 + 200 * 0.25 = 70. The clamp keeps it on the
    // track for ratios outside 0 to 1.
    const float share = std::clamp(quote_.currentRatio, 0.0f, 1.0f);
    marker_->setPosition(Point(low.x + (high.x - low.x) * share, low.y - 12.0f));
}

void StarSystemInfoPanel::update(float /*dt*/) {
    runFloatingLabel();
    updateUpgradeCost();
}

void StarSystemInfoPanel::widgetEvent(int widgetTag, int eventCode, engine::Node* /*sender*/) {
    if (eventCode != GuiEventReleased) {
        return;
    }
    if (widgetTag == upgradeTag) {
        upgradePressed();
    } else if (widgetTag == dismantleTag) {
        dismantlePressed();
    }
}

void StarSystemInfoPanel::upgradePressed() {
    PlayerProfile* profile = GameState::instance().profile;
    if (system_ == nullptr || profile == nullptr) {
        return;
    }
    const PanelAction action = upgradeFortification(*system_, *profile, barValue());
    showActionMessage(action);
    if (action.done) {
        playHudSound(upgradeSound);
        // The quote is renewed first because the floating number copies its text from quote_ and
        // its place from the strength label; otherwise it would show the strength before the
        // upgrade.
        updateUpgradeCost();
        startFloatingLabel();
    }
}

void StarSystemInfoPanel::dismantlePressed() {
    PlayerProfile* profile = GameState::instance().profile;
    if (system_ == nullptr || profile == nullptr) {
        return;
    }
    const PanelAction action = dismantleFortification(*system_, *profile);
    showActionMessage(action);
    // A refused dismantling leaves the panel open with its system; only a completed one closes it.
    if (action.done) {
        hide();
    }
}

void StarSystemInfoPanel::startFloatingLabel() {
    // Removes the label of the previous upgrade, whether still fading or already transparent, so
    // repeated upgrades don't pile up labels.
    if (floating_ != nullptr) {
        floating_->removeFromParent();
    }
    const float lift = current_->getContentSize().height / 2.0f;
    floating_ = createLabel("futurism_19p.fnt", whole(quote_.currentValue), Point(0.5f, 0.5f),
                            current_->getPosition() - Point(0.0f, lift), this, 5, 1.0f);
    floating_->setColor(current_->getColor());
    floating_->setOpacity(255);
    smoothLabelFont(floating_);
    floatingStart_ = menuClock;
}

// Grows the label from scale 1 to 7 while it fades out over floatSeconds; at u = 0.5 it has scale
// 4 and opacity 127. A negative floatingStart_ means no animation is running. The finished label
// stays as a transparent child until the next upgrade replaces it.
void StarSystemInfoPanel::runFloatingLabel() {
    if (floatingStart_ < 0.0f || floating_ == nullptr) {
        return;
    }
    const float u = smootherStep(std::min(menuClock - floatingStart_, floatSeconds) / floatSeconds);
    floating_->setScale(1.0f + 6.0f * u);
    floating_->setOpacity(static_cast<uint8_t>((1.0f - u) * 255.0f));
    if (u >= 1.0f) {
        floatingStart_ = -1.0f;
    }
}

// Nothing is drawn in the first 0.5 s after opening, the same time the camera glide takes. Over
// the next 0.5 s k grows from 0 to 1: at 0.75 s it is 0.5, giving a line width of 0.75 and dots of
// size 2.
void StarSystemInfoPanel::drawOverlay(engine::DrawNode* draw) {
    const GalaxyMapHost* map = galaxyMapHost();
    const float open = menuClock - openTime_;
    if (draw == nullptr || system_ == nullptr || map == nullptr || open < 0.5f) {
        return;
    }
    const float k = 2.0f * std::min(open - 0.5f, 0.5f);
    // The map end is converted from map to screen coordinates on each call, so the line follows
    // the camera; the other end follows the panel as it slides.
    const Point a = map->view().toScreen(system_->position + Point(240.0f, 240.0f)) + Point(10.0f, 20.0f);
    const Point b = toWorldSpace(Point(0.0f, height - 10.0f));
    draw->appendSegment(a, b, 1.5f * k, yellow);
    draw->appendDot(b, 4.0f * k, yellow);
    draw->appendDot(a, 4.0f * k, yellow);
}

// Null entries are skipped. A key that no switch carries turns the whole group off.
void selectRadioSwitch(const std::vector<GuiSwitch*>& group, int32_t key) {
    for (GuiSwitch* item : group) {
        if (item != nullptr) {
            item->setOn(item->getWidgetId() == key);
        }
    }
}

}  // namespace game
