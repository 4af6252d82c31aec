/*
 * Shows the flagship's heavy weapons as a row of charge cells and lets a held number key aim and
 * fire one of them. Creation hooks a cell to each weapon as its charge display, so charge values
 * arrive from outside through showCharge. A key press picks aimingCell, update moves aimPoint
 * after the pointer, and drawAimingOverlay works out outOfRange, which the key release reads to
 * choose between firing and refusing. After a release the overlay fades for a quarter of a second,
 * using lastAimedCell and overlayReleaseTime. Without heavy weapons the panel stays empty and its
 * key handlers do nothing.
 */
#include "game/hud/WeaponSystemPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/gui/CircleProgressBar.h"
#include "game/gui/GuiHoverElement.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/hud/GameHUDLayer.h"
#include "game/shell/GameSettings.h"
#include "game/shell/UnitType.h"
#include "game/units/EnemyShip.h"

namespace game {

using engine::Point;
using engine::RgbaColorF;

namespace {

// Character code of '1'. Subtracting it from a key code gives the cell index, so key 51 ('3')
// picks index 2.
constexpr int firstNumberKey = 49;
// The percentage reads inside the ring with room to spare: "100%" in the
// 13 px font (its digits 9 px high, 35 px wide) leaves the ring's inner edge
// a few pixels clear at every corner. Glyph pages are read nearest, so the
// label is drawn at its own size, its anchor on a whole pixel (the ring's
// centre): every stroke shows. Scaled down, whole rows of the glyphs fall
// between the pixels (at 0.8 of the 16 px font the zeros lost their tops).
constexpr float ringDiameter = 50.0f;
constexpr const char* chargeFont = "futurism_13p.fnt";
constexpr float chargeTextWidth = 35.0f;
// Pixels between the ring's top and the bottom of the weapon's name, whose label is anchored at
// its bottom middle.
constexpr float nameGap = 3.0f;
constexpr engine::RgbColor white{255, 255, 255};
constexpr engine::RgbColor red{255, 0, 0};

// The %d takes the cell's number counted from 1, which is also the key that controls it: a laser
// in the third cell reads "3. laser". A type that is neither laser nor missile falls through to
// artillery.
const char* weaponKindFormat(int32_t unitType) {
    switch (unitType) {
    case UNIT_SHIP_PART_TURRET_LASER:
        return "%d. laser";
    case UNIT_SHIP_PART_TURRET_MISSILE:
        return "%d. missile";
    default:
        return "%d. artillery";
    }
}

// Point lying `distance` along the line from `from` to `to`: from (0,0) towards (10,0) with
// distance 4 gives (4,0). Coinciding points return `from`, which avoids dividing by zero. The
// distance is not clamped, so one longer than the line lands beyond `to`.
Point towards(Point from, Point to, float distance) {
    const float length = from.distanceTo(to);
    return length > 0.0f ? from + (to - from) * (distance / length) : from;
}

// The corners sit on a circle of the given radius, 120 degrees apart, starting at turnDegrees; the
// factor in the loop turns degrees into radians. At a turn of 90 the corners lie at 90, 210 and
// 330 degrees.
void appendTriangle(engine::DrawNode* node, Point centre, float radius, float turnDegrees, float width,
                    const RgbaColorF& color) {
    Point corners[3];
    for (int i = 0; i < 3; ++i) {
        const float a = (turnDegrees + 120.0f * static_cast<float>(i)) * 0.017453292f;
        corners[i] = centre + Point(std::cos(a), std::sin(a)) * radius;
    }
    node->appendPolyline(corners, 3, width, color, true);
}

}  // namespace

// The stored ratio is what onNumberKeyDown tests before it hands over the weapon, so it must be
// kept even when the ring is null. The text is refitted because its length changes, and the colour
// goes back to white because update paints a disabled weapon's label red.
void WeaponPanelEntry::showCharge(float ratio, const std::string& label) {
    charge = ratio;
    if (ring != nullptr) {
        ring->setProgress(ratio);
    }
    if (chargeLabel != nullptr) {
        chargeLabel->setLabelText(label);
        fitLabelToWidth(chargeLabel, chargeTextWidth);
        chargeLabel->setColor(white);
    }
}

WeaponSystemPanel::~WeaponSystemPanel() {
    // A weapon that outlives the panel stops showing its charge here; once the
    // battle's objects are gone (the layer released them) there is none left
    // to tell.
    if (currentGameLayer == nullptr) {
        return;
    }
    const std::vector<GameObject*>& objects = currentGameLayer->objects;
    // heavyWeapons may still hold the address of a ship part that has gone, so the address is
    // looked up among the battle's objects before it is followed. The second test leaves a weapon
    // alone when its display is not one of this panel's cells.
    for (ShipPart* weapon : heavyWeapons) {
        if (std::find(objects.begin(), objects.end(), weapon) != objects.end() &&
            std::any_of(cells.begin(), cells.end(),
                        [weapon](const auto& cell) { return cell.get() == weapon->chargeDisplay; })) {
            weapon->chargeDisplay = nullptr;
        }
    }
}

WeaponSystemPanel* WeaponSystemPanel::create(GameHUDLayer* hud) {
    auto* panel = new WeaponSystemPanel();
    if (panel->initWithHud(hud)) {
        return engine::autoreleased(panel);
    }
    delete panel;
    return nullptr;
}

// Returns false without a HUD or a menu, and create then deletes the panel. The menu has to exist
// before build, which adds the hover tips to it.
bool WeaponSystemPanel::initWithHud(GameHUDLayer* hud) {
    if (!Node::init() || hud == nullptr) {
        return false;
    }
    hud_ = hud;
    menu_ = GuiMenu::create(hud);
    if (menu_ == nullptr) {
        return false;
    }
    addChildWithZ(menu_, 5);
    build();
    // No flagship or no heavy weapon still counts as success: the panel stays as an empty node,
    // with menu_ and controlledSymbol null.
    if (cells.empty()) {
        removeChildNode(menu_, true);
        menu_ = nullptr;
        return true;
    }
    setContentSize(engine::Size(width, height));
    hint.build(this, Point(-50.0f, height / 2.0f), "use your heavy weapons");
    controlledSymbol = createSprite("controlled_weapon_activated_symbol.png", Point(0.5f, 0.5f), Point(), this, 10,
                                    1.0f);
    // Starts invisible; the key press fades it in and the release fades it out.
    controlledSymbol->setOpacity(0);
    return true;
}

// Collects the flagship's heavy turrets in the order of its parts, which fixes the number key of
// each, then makes the cells and last the frame around them. It returns early with no cells when
// there is nothing to show.
void WeaponSystemPanel::build() {
    auto* flagship = dynamic_cast<SpaceShip*>(getMotherShip());
    if (flagship == nullptr) {
        return;
    }
    for (ShipPart* part : flagship->parts) {
        if (part->isTurret() && part->isHeavyWeapon()) {
            heavyWeapons.push_back(part);
        }
    }
    if (heavyWeapons.empty()) {
        return;
    }
    // Three weapons make the strip 300 wide, with cell centres at x = 50, 150 and 250.
    width = cellWidth * static_cast<float>(heavyWeapons.size());
    const bool tips = !GameSettings::instance().disableGameTips;
    for (std::size_t i = 0; i < heavyWeapons.size(); ++i) {
        auto cell = std::make_unique<WeaponPanelEntry>();
        cell->weapon = heavyWeapons[i];
        // The ring a little below the middle: the weapon's name above it
        // keeps clear of the frame's top edge.
        const Point at(50.0f + cellWidth * static_cast<float>(i), height / 2.0f - 7.0f);
        cell->chargeLabel = createLabel(chargeFont, "100%", Point(0.5f, 0.5f), at, this, 3, 1.0f);
        fitLabelToWidth(cell->chargeLabel, chargeTextWidth);
        cell->ring = CircleProgressBar::create();
        if (cell->ring != nullptr) {
            cell->ring->setDiameter(ringDiameter);
            cell->ring->setProgress(1.0f);
            cell->ring->setAnchorPoint(Point(0.5f, 0.5f));
            cell->ring->setPosition(at);
            // The cell's own label shows the charge.
            if (engine::LabelBMFont* own = cell->ring->getLabel()) {
                own->setVisible(false);
            }
            addChildWithZ(cell->ring, 2);
        }
        // Without a ring the name still goes where it would stand above one, since the ring's
        // nominal diameter fills in for its height.
        const float ringHeight = cell->ring != nullptr ? cell->ring->getContentSize().height : ringDiameter;
        char name[32];
        std::snprintf(name, sizeof name, weaponKindFormat(heavyWeapons[i]->unitType), static_cast<int>(i + 1));
        cell->nameLabel = createLabel("futurism_16p.fnt", name, Point(0.5f, 0.0f),
                                      at + Point(0.0f, ringHeight / 2.0f + nameGap), this, 3, 1.0f);
        // The weapon keeps a plain pointer to the cell. Cells are allocated one by one, so their
        // addresses hold while the vector grows; the destructor takes the pointer back.
        heavyWeapons[i]->chargeDisplay = cell.get();
        if (tips && cell->ring != nullptr) {
            if (GuiHoverElement* hover = GuiHoverElement::create(cell->ring, "press number keys 1,2,3,4...")) {
                menu_->addWidget(hover);
            }
        }
        cellsByWeapon[heavyWeapons[i]->objectId] = cell.get();
        cells.push_back(std::move(cell));
    }
    // A rectangle with its two lower corners cut off at 45 degrees: at a width of 300 the cuts run
    // from (0,30) to (30,0) and from (300,30) to (270,0).
    std::vector<Point> outline = {{0.0f, 30.0f}, {0.0f, height},   {width, height},
                                  {width, 30.0f}, {width - 30.0f, 0.0f}, {30.0f, 0.0f}};
    NextWindowStyle& style = NextWindowStyle::instance();
    setNextWindowDecor({{{width - 18.0f, height}, {width, height - 18.0f}, 0},
                        {{0.0f, height - 18.0f}, {18.0f, height}, 0}},
                       InterfaceColors::cyan);
    style.lineWidth = 5.0f;
    style.gradientRadius = height;
    style.gradientPosition = Point(0.0f, 1.0f);
    style.decorPoints = {{8.0f, 40.0f}, {width - 8.0f, 40.0f}};
    GuiWindow* frame = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 8.0f,
                                         InterfaceColors::cyan, InterfaceColors::panelFill, "");
    // The cells are complete by now, so the panel works without its frame.
    if (frame == nullptr) {
        engine::logMessage("WEAPON PANEL FRAME COULD NOT BE MADE");
        return;
    }
    frame->setAnchorPoint(Point(0.5f, 0.5f));
    frame->setPosition(Point(width / 2.0f, height / 2.0f));
    frame->setTag(GuiWindowFrameTag);
    addChildWithZ(frame, -1);
    hud_->addBlurWindow(frame);
}

void WeaponSystemPanel::deferredWidgetEvent(engine::Node*, int tag, int) {
    if (tag == sectorsTag) {
        showFiringSectors = !showFiringSectors;
    }
}

Point WeaponSystemPanel::pointerWorld() const {
    return hud_->mouseWorldPoint();
}

// The aim point follows the pointer while a key is held and freezes at release, so the fading line
// keeps its end. The loop then overrides the display of disabled weapons.
void WeaponSystemPanel::update() {
    hint.bob(-60.0f, gameTime);
    if (aimingCell != nullptr) {
        aimPoint = pointerWorld();
    }
    for (const auto& cell : cells) {
        if (!cell->weapon->disabled) {
            continue;
        }
        // Reset on each tick while the weapon is disabled, so no charging progress builds up
        // meanwhile.
        cell->weapon->chargeRegenProgress = 0.0;
        if (cell->ring != nullptr) {
            cell->ring->setProgress(0.0f);
        }
        // Written straight to the label, because showCharge would turn it white again.
        cell->chargeLabel->setColor(red);
        cell->chargeLabel->setLabelText("-");
    }
}

// Takes control of the weapon in the pressed key's cell. Nothing changes if another weapon is
// already held, the key has no cell, or the weapon is disabled or short of a full charge; the last
// two cases tell the player why.
void WeaponSystemPanel::onNumberKeyDown(int key) {
    if (cells.empty()) {
        return;
    }
    engine::logMessage("key_press_weapon_panel: %d", key - 48);
    if (aimingCell != nullptr) {
        return;
    }
    const int index = key - firstNumberKey;
    if (index < 0 || index >= static_cast<int>(cells.size())) {
        return;
    }
    WeaponPanelEntry* cell = cells[static_cast<std::size_t>(index)].get();
    if (cell->weapon->disabled) {
        showBattleMessage("weapon is damaged", 2.0f);
        return;
    }
    // A charge that is still coming back is refused however near it is: 0.99 does not pass.
    if (cell->charge < 1.0f) {
        showBattleMessage("weapon is not charged", 2.0f);
        return;
    }
    aimingCell = cell;
    aimPoint = pointerWorld();
    cell->weapon->aimingHighlight = true;
    if (controlledSymbol != nullptr) {
        // The label's centre is at y = 33 for a panel 80 high, so the symbol lands at y = -17,
        // below the frame.
        controlledSymbol->setPosition(cell->chargeLabel->getPosition() + Point(0.0f, -50.0f));
        // A quick second press can come while the fade-out of the last release still runs; it is
        // stopped so that two fades do not work on the opacity together.
        controlledSymbol->cancelActions();
        controlledSymbol->startAction(engine::FadeIn::create(0.1f));
    }
    aimStartTime = gameTime;
    heldKey = key;
}

// Ends the hold whether or not a shot is fired. Firing comes before the resets because
// fireControlledWeapon reads both aimingCell and heldKey.
void WeaponSystemPanel::onNumberKeyUp() {
    if (aimingCell == nullptr) {
        return;
    }
    if (controlledSymbol != nullptr) {
        controlledSymbol->cancelActions();
        controlledSymbol->startAction(engine::FadeOut::create(0.2f));
    }
    // This is the answer of the last overlay drawing that showed an aiming line; it is not worked
    // out again here.
    if (!outOfRange) {
        fireControlledWeapon();
    } else {
        showBattleMessage("out of range", 1.0f);
    }
    aimingCell->weapon->aimingHighlight = false;
    // Kept so that the overlay can go on drawing this weapon's line while it fades.
    lastAimedCell = aimingCell;
    aimingCell = nullptr;
    overlayReleaseTime = gameTime;
    lastReleaseTime = gameTime;
    aimStartTime = -1.0f;
    heldKey = -1;
}

// Needs aimingCell to be set. The shot goes to where the pointer is now, read afresh, and not to
// the aimPoint of the last tick.
void WeaponSystemPanel::fireControlledWeapon() {
    engine::logMessage("HEAVY WEAPON FIRED FROM KEY: %d", heldKey - '0');
    aimingCell->weapon->fireAtSelectedTarget(pointerWorld());
    lastHeavyWeaponFireTime = battleClock;
    hideHint();
}

void WeaponSystemPanel::cancelQueuedShots() {
    for (const auto& cell : cells) {
        ShipPart* weapon = cell->weapon;
        // Commands already marked for cancelling are skipped, so a further release reaches the
        // next one: with the first of two marked, the second is cancelled.
        auto first = std::find_if(weapon->commandQueue.begin(), weapon->commandQueue.end(),
                                  [](const WeaponCommand& command) { return !command.cancelRequested; });
        if (first != weapon->commandQueue.end()) {
            first->cancelRequested = true;
            weapon->cancelCommand(*first);
        }
    }
}

void WeaponSystemPanel::showHint() {
    hint.show();
}

void WeaponSystemPanel::hideHint() {
    hint.hide();
}

// Draws the line, the firing arc and the target marker for the held weapon, or their fading rest
// after a release, and then the queued shots of the panel's weapons, which show without any key
// held.
void WeaponSystemPanel::drawAimingOverlay(engine::DrawNode* lineNode, engine::DrawNode* fillNode) {
    const bool aiming = aimingCell != nullptr && !hud_->isMouseOverPanel();
    // Emptied on each drawing, even when nothing is aimed at, so the list holds no enemies from an
    // earlier one.
    aimedSwarm.clear();
    if (aiming || overlayReleaseTime >= 0.0f) {
        float a = 1.0f;
        if (overlayReleaseTime >= 0.0f && aimingCell == nullptr) {
            // Falls from 1 to 0 in a quarter of a second: 0.1 s after the release it is 0.6. At 0
            // the release time goes back to -1, which ends the fade.
            a = 1.0f - 4.0f * std::min(gameTime - overlayReleaseTime, 0.25f);
            if (a <= 0.0f) {
                overlayReleaseTime = -1.0f;
            }
        }
        // The fading line after a release belongs to the weapon last aimed.
        const WeaponPanelEntry* cell = aimingCell != nullptr ? aimingCell : lastAimedCell;
        GameObject* flagship = getMotherShip();
        if (a > 0.0f && flagship != nullptr && cell != nullptr) {
            ShipPart* weapon = cell->weapon;
            outOfRange = weapon->isOutOfReach(aimPoint);
            const RgbaColorF color = outOfRange ? RgbaColorF{1.0f, 0.0f, 0.0f, 1.0f} : RgbaColorF{0.0f, 1.0f, 0.0f, 1.0f};
            const Point from = hud_->toScreen(weapon->getWorldPosition());
            const Point to = hud_->toScreen(aimPoint);
            // Twice the radius stands in for a flagship without a bounding width.
            const float shipWidth = flagship->boundingWidth > 0.0f ? flagship->boundingWidth : 2.0f * flagship->radius;
            // The line starts three quarters of a ship width from the weapon, scaled with the zoom
            // so it keeps clear of the hull. It stops 20 pixels short of the pointer, the radius
            // of the plain marker drawn there, and both shrink together in the fade.
            lineNode->appendSegment(towards(from, to, 0.75f * shipWidth * zoomLevel),
                                    towards(to, from, 20.0f * a), 1.5f * a, color);
            if (aimingCell != nullptr) {
                weapon->drawFiringArc(lineNode, fillNode, true, 1.2f, outOfRange);
            }
            // Degrees, at 45 a second: a full turn takes 8 seconds.
            const float turn = 45.0f * gameTime;
            GameObject* under = hoveredObject;
            if (auto* enemy = dynamic_cast<EnemyShip*>(under); enemy != nullptr && !isObjectGone(enemy)) {
                if (objectPool != nullptr) {
                    // The visit marks across the pool are cleared before collectSwarm gathers the
                    // hovered ship's swarm.
                    EnemyShip::clearSwarmVisits(objectPool->enemyShips);
                }
                EnemyShip::collectSwarm(enemy, aimedSwarm);
                appendTriangle(lineNode, hud_->toScreen(enemy->getPosition()), 3.0f * enemy->radius * zoomLevel * a,
                               turn, 2.0f * a, color);
                for (const EnemyShip* member : aimedSwarm) {
                    lineNode->appendDot(hud_->toScreen(member->getPosition()), 3.0f, color);
                }
            } else if (under != nullptr && under->unitType == UNIT_ENEMY_QUEEN && !isObjectGone(under)) {
                // The marker follows the queen's size on screen but stops at 100 pixels.
                appendTriangle(lineNode, hud_->toScreen(under->getPosition()),
                               std::min(under->radius * zoomLevel * a, 100.0f), turn, 2.0f * a, color);
            } else {
                appendTriangle(lineNode, to, std::min(20.0f * a, 100.0f), turn, 2.0f * a, color);
            }
        }
    }
    for (const auto& each : cells) {
        const ShipPart* weapon = each->weapon;
        const GameObject* flagship = getMotherShip();
        // With no flagship the width is 0, and the line starts at the weapon itself.
        const float shipWidth = flagship != nullptr ? flagship->boundingWidth : 0.0f;
        for (const WeaponCommand& shot : weapon->commandQueue) {
            const Point from = hud_->toScreen(weapon->getWorldPosition());
            const Point to = hud_->toScreen(shot.targetPoint);
            const RgbaColorF red{1.0f, 0.0f, 0.0f, 1.0f};
            lineNode->appendSegment(towards(from, to, 0.5f * shipWidth * zoomLevel), to, 1.5f, red);
            lineNode->appendDot(to, 5.0f, red);
        }
    }
}

}  // namespace game
