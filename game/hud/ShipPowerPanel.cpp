/*
 * Builds the panel's node tree once and then animates it by polling. Set-up runs frame, buttons,
 * core and power lines in turn; the lines are laid out from the position the core step stores, so
 * that order matters. On each update the flagship's charge is read afresh for the text, colours
 * and pulse. Two time stamps carry the state between calls: flowStartTime, on gameTime, drives the
 * moving dot, and coreReadyTime, on battleClock, drives the reminder. Both use -1 for idle, and
 * their clocks must not be mixed.
 */
#include "game/hud/ShipPowerPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/catalogue/PartSize.h"
#include "game/gui/Easing.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/gui/PolylineGeometry.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/GameNotificationSystemPanel.h"
#include "game/hud/WeaponSystemPanel.h"
#include "game/units/MotherShip.h"

namespace game {

using engine::Point;

namespace {

constexpr engine::RgbColor green{0, 255, 0};
constexpr engine::RgbColor red{255, 0, 0};
// Age in battleClock seconds below which a shot counts as recent in runReminderCheck.
constexpr float recentShotSeconds = 4.0f;

}  // namespace

// A panel whose set-up fails is deleted here and null is returned, so the caller has to test the
// result.
ShipPowerPanel* ShipPowerPanel::create(GameHUDLayer* hud) {
    auto* panel = new ShipPowerPanel();
    if (panel->initWithHud(hud)) {
        return engine::autoreleased(panel);
    }
    delete panel;
    return nullptr;
}

// Only a missing HUD, a failed node or a missing frame makes this fail. Without its buttons the
// panel is still created, with shieldButton and weaponButton left null.
bool ShipPowerPanel::initWithHud(GameHUDLayer* hud) {
    if (!Node::init() || hud == nullptr) {
        return false;
    }
    hud_ = hud;
    setContentSize(engine::Size(width, height));
    buildFrame();
    if (frameWindow == nullptr) {
        return false;
    }
    // The anchor is the text's bottom centre, so the title stands on the frame's upper edge at
    // (98, 300).
    createLabel("futurism_16p.fnt", "power control", Point(0.5f, 0.0f), Point(width / 2.0f + 13.0f, height), this,
                noZOrder, 1.0f);
    buildButtons();
    buildCore();
    buildPowerLines();
    flowStartTime = -1.0f;
    flowPath = -1;
    reminder.build(this, Point(-30.0f, 50.0f), "remember to use your core charge!");
    return true;
}

// The style goes into a shared instance, so it has to be filled before GuiWindow::create is
// called. The decor pairs cut across the three corners that the outline leaves square, 28 units
// along each side; the upper left one is bevelled by the outline itself.
void ShipPowerPanel::buildFrame() {
    NextWindowStyle& style = NextWindowStyle::instance();
    setNextWindowDecor({{{170.0f, 28.0f}, {142.0f, 0.0f}, 0},
                        {{28.0f, 0.0f}, {0.0f, 28.0f}, 0},
                        {{142.0f, 300.0f}, {170.0f, 272.0f}, 0}},
                       InterfaceColors::cyan);
    style.lineWidth = 5.0f;
    style.decorPoints = {{33.0f, 280.0f}, {20.0f, 267.0f}};
    style.decorPointRadius = 3.5f;
    style.gradientPosition = Point(1.0f, 0.0f);
    style.gradientRadius = 200.0f;
    std::vector<Point> outline = {{0, 0},   {0, 100},  {5, 105},   {5, 195},   {0, 200},   {0, 272},  {28, 300},
                                  {170, 300}, {170, 200}, {165, 195}, {165, 105}, {170, 100}, {170, 0}};
    frameWindow = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 8.0f, InterfaceColors::cyan,
                                    InterfaceColors::panelFill, "");
    if (frameWindow == nullptr) {
        engine::logMessage("POWER PANEL FRAME COULD NOT BE MADE");
        return;
    }
    frameWindow->setAnchorPoint(Point(0.0f, 0.0f));
    // Shifting by the margin puts the outline's (0, 0) on the panel's origin, so the other
    // children can use outline coordinates.
    frameWindow->setPosition(Point(-windowFrameMargin, -windowFrameMargin));
    frameWindow->setTag(GuiWindowFrameTag);
    addChild(frameWindow);
    hud_->addBlurWindow(frameWindow);
}

void ShipPowerPanel::buildButtons() {
    GuiMenu* menu = GuiMenu::create(hud_);
    if (menu == nullptr) {
        engine::logMessage("POWER PANEL BUTTONS COULD NOT BE MADE");
        return;
    }
    addChildWithZ(menu, 20);
    struct Entry {
        GuiButton** field;
        int tag;
        float dx;
        const char* image;
        const char* caption;
        const char* tooltip;
    };
    // Each entry names the member it fills, so one loop body serves both buttons. The offsets put
    // them at x 45 and 125. An entry whose button cannot be made leaves its member null and the
    // loop goes on.
    const Entry entries[] = {
        {&shieldButton, shieldTag, -40.0f, "shieldsymbol.png", "shield", "instant charge mothership shields"},
        {&weaponButton, weaponsTag, 40.0f, "attacksymbol.png", "weapons", "instant charge heavy weapons"},
    };
    for (const Entry& entry : entries) {
        GuiButton* button = createIconButton(entry.tag, 50, 50, entry.image);
        if (button == nullptr) {
            engine::logMessage("POWER PANEL BUTTON COULD NOT BE MADE: %s", entry.caption);
            continue;
        }
        button->setAnchorPoint(Point(0.5f, 0.0f));
        button->setPosition(Point(width / 2.0f + entry.dx, 20.0f));
        button->tooltip = entry.tooltip;
        menu->addWidget(button);
        // The caption is a child of the button and is placed in the button's own coordinates:
        // centred, on its top edge.
        const engine::Size size = button->getContentSize();
        createLabel("futurism_16p.fnt", entry.caption, Point(0.5f, 0.0f), Point(size.width / 2.0f, size.height),
                    button, noZOrder, 1.0f);
        *entry.field = button;
    }
}

// Sets corePosition to (85, 220), which buildPowerLines needs. The z orders stack the outer ring,
// inner ring, power symbol and dot from 99 to 102, so the dot passes over the core.
void ShipPowerPanel::buildCore() {
    corePosition = Point(width / 2.0f, height - 80.0f);
    flowDot = createSprite("power_flow_dot_large.png", Point(0.5f, 0.5f), Point(), this, 102, 1.0f);
    // Invisible until runFlowDot gives it a place and an opacity.
    flowDot->setOpacity(0);
    coreOuter = createGlowSymbol("power_core_outer_1.png", Point(0.5f, 0.5f), corePosition, this, 99, 1.0f);
    coreInner = createGlowSymbol("power_core_inner_1.png", Point(0.5f, 0.5f), corePosition, this, 100, 1.0f);
    const Point labelAt(corePosition.x, corePosition.y - 100.0f);
    if (GuiWindow* box = createValueBox(75.0f, 28.0f)) {
        box->setPosition(labelAt);
        addChildWithZ(box, 2);
        const engine::Size size = box->getContentSize();
        createLabel("futurism_16p.fnt", "charge:", Point(0.5f, 0.0f), Point(size.width / 2.0f, size.height - 4.0f),
                    box, noZOrder, 1.0f);
    }
    // The text and colour are placeholders that the first update replaces.
    chargeLabel = createLabel("futurism_24p.fnt", "45MW", Point(0.5f, 0.5f), labelAt, this, 10, 1.0f);
    chargeLabel->setColor(green);
    powerSymbol = createSprite("power_symbol.png", Point(0.5f, 0.5f), corePosition, this, 101, 1.0f);
    powerSymbol->setColor(InterfaceColors::cyan);
}

// With the core at (85, 220) the shield path runs (50, 185), (35, 170), (35, 100), and the weapon
// path mirrors it about x 85. runFlowDot moves the dot along these same points, so line and motion
// agree.
void ShipPowerPanel::buildPowerLines() {
    powerLineNode = engine::DrawNode::create();
    powerLineNode->installAntialiasProgram();
    addChildWithZ(powerLineNode, 1);
    const float cx = corePosition.x;
    const float cy = corePosition.y;
    // Repeats the button height set in buildButtons; change both together.
    const float buttonY = 20.0f;
    shieldPath = {{cx - 35.0f, cy - 35.0f}, {cx - 50.0f, cy - 50.0f}, {cx - 50.0f, buttonY + 80.0f}};
    weaponPath = {{cx + 35.0f, cy - 35.0f}, {cx + 50.0f, cy - 50.0f}, {cx + 50.0f, buttonY + 80.0f}};
    const engine::RgbaColorF white{1.0f, 1.0f, 1.0f, 1.0f};
    for (const std::vector<Point>* path : {&shieldPath, &weaponPath}) {
        for (std::size_t i = 1; i < path->size(); ++i) {
            powerLineNode->appendSegment((*path)[i - 1], (*path)[i], 1.5f, white);
        }
        powerLineNode->appendDot(path->back(), 3.0f, white);
    }
}

void ShipPowerPanel::announceCoreReady() {
    if (hud_->notificationPanel != nullptr) {
        hud_->notificationPanel->showNotification("core ready", 2.0f);
    }
    // Starts the wait for the reminder, with or without a notification panel.
    coreReadyTime = battleClock;
}

// Any other kind starts no dot but still clears coreReadyTime, which stops further reminder
// checks. Spending again while a dot is under way restarts it from the core.
void ShipPowerPanel::coreCommandSpent(int kind) {
    if (kind == MotherShip::commandShield || kind == MotherShip::commandWeapons) {
        flowPath = kind;
        flowStartTime = gameTime;
    }
    coreReadyTime = -1.0f;
}

void ShipPowerPanel::showCoreChargeReminder() {
    reminder.show();
}

void ShipPowerPanel::hideCoreChargeReminder() {
    reminder.hide();
}

// For example 0.05 gives 0.5, 0.5 gives 1 and 0.95 gives 0.5. There is no lower clamp, so s must
// not be negative; runFlowDot ensures that.
float ShipPowerPanel::flowAlpha(float s) {
    if (s <= 0.1f) {
        return std::min(s / 0.1f, 1.0f);
    }
    if (s < 0.9f) {
        return 1.0f;
    }
    return 1.0f - std::min((s - 0.9f) / 0.1f, 1.0f);
}

void ShipPowerPanel::update() {
    auto* flagship = dynamic_cast<MotherShip*>(getMotherShip());
    // A core ready at 100 s is first checked just after 130 s and, if still unspent, again just
    // after 160 s. The null test also protects runReminderCheck, which uses the flagship untested.
    if (coreReadyTime > 0.0f && battleClock - coreReadyTime > reminderDelay &&
        battleClock - lastReminderCheck > reminderDelay && flagship != nullptr) {
        runReminderCheck();
    }
    if (coreOuter != nullptr) {
        // A fixed step per call, so the turning speed follows the tick rate.
        coreOuter->setRotation(coreOuter->getRotation() + 0.5f);
    }
    if (coreInner != nullptr) {
        coreInner->setRotation(coreInner->getRotation() - 0.5f);
    }
    const float charge = flagship != nullptr ? flagship->coreCharge : 0.0f;
    char text[64];
    // The cast cuts off the fraction: 0.996 reads 99%, so 100% does not appear before the charge
    // counts as full.
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(charge * 100.0f));
    chargeLabel->setLabelText(text);
    const bool full = charge >= 1.0f;
    // The sine keeps the opacity between 45 and 255, within a byte, with a period of about 2.1 s.
    powerSymbol->setOpacity(full ? static_cast<uint8_t>(std::sin(gameTime * 3.0f) * 105.0f + 150.0f) : 255);
    powerSymbol->setColor(full ? green : red);
    chargeLabel->setColor(full ? green : red);
    runFlowDot();
    reminder.bob(-40.0f, gameTime);
}

void ShipPowerPanel::runReminderCheck() {
    auto* flagship = dynamic_cast<MotherShip*>(getMotherShip());
    bool inBattle = false;
    bool weaponNotCharged = false;
    for (const ShipPart* part : flagship->parts) {
        inBattle = inBattle || part->currentTarget != nullptr;
        // Judged by the age of the last shot, not by a measured charge: at 130 s a shot from 127 s
        // counts, one from 125 s does not.
        weaponNotCharged = weaponNotCharged || (part->isTurret() && part->moduleSizeCode == PART_SIZE_EIGHT_BY_EIGHT &&
                                                battleClock - part->lastShotTime < recentShotSeconds);
    }
    const bool shieldsNotFull = std::any_of(flagship->shieldEmitters.begin(), flagship->shieldEmitters.end(),
                                            [](const ShieldEmitter* e) { return e->strength < e->maxStrength; });
    if (inBattle && hud_->weaponPanel != nullptr &&
        battleClock - hud_->weaponPanel->lastHeavyWeaponFireTime > reminderDelay) {
        hud_->weaponPanel->showHint();
    }
    engine::logMessage("WEAPON NOT CHARDGED: %d  SHIELDS NOT FULL: %d  IS_IN_BATTLE: %d", weaponNotCharged ? 1 : 0,
                       shieldsNotFull ? 1 : 0, inBattle ? 1 : 0);
    if (weaponNotCharged || shieldsNotFull) {
        showCoreChargeReminder();
    }
    // Stamped even when nothing was shown, so the next check is a full delay away.
    lastReminderCheck = battleClock;
}

void ShipPowerPanel::runFlowDot() {
    if (flowStartTime == -1.0f || flowDot == nullptr) {
        return;
    }
    const float t = gameTime - flowStartTime;
    // The factor 0.5 is one over flowSeconds; change them together. Halfway, at 1 s, both p and s
    // are 0.5.
    const float p = std::clamp(t * 0.5f, 0.0f, 1.0f);
    const float s = smootherstep(p);
    const std::vector<Point>* path = flowPath == MotherShip::commandShield    ? &shieldPath
                                     : flowPath == MotherShip::commandWeapons ? &weaponPath
                                                                              : nullptr;
    flowDot->setPosition(path != nullptr ? pointAlongPolyline(*path, s) : Point());
    flowDot->setOpacity(static_cast<uint8_t>(flowAlpha(s) * 255.0f));
    flowDot->setRotation(flowDot->getRotation() + 12.0f);
    // Ending the run hides the dot and restores the idle mark, so later calls return at once.
    if (s >= 1.0f || !(t < flowSeconds)) {
        flowDot->setOpacity(0);
        flowStartTime = -1.0f;
    }
}

}  // namespace game
