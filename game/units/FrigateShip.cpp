/*
 * Adds to the common player ship what a destroyer does by itself: guarding, avoiding the fleet at
 * speed, a delayed death and two HUD symbols. The symbols are made once in the constructor and
 * from then on only moved, shown or made transparent, with lateUpdate() choosing their state from
 * the repair and guard fields. Orders change those fields, and the next late update shows the
 * result. Without a HUD the symbols stay null and the ship works without them.
 */
#include "game/units/FrigateShip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/SteeringMath.h"
#include "game/shell/GameSettings.h"
#include "game/shell/UnitType.h"
#include "game/units/MotherShip.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float guardLineWidth = 1.5f;
constexpr float repairSymbolSway = 20.0f;
constexpr float repairSymbolReach = 1.5f;

// A symbol beside the ship on the HUD layer: anchor (0, 0), transparent.
engine::Sprite* makeSymbol(const char* file) {
    GameLayer* layer = currentGameLayer;
    BattleHud* hud = layer != nullptr ? layer->hud : nullptr;
    // A battle without a layer, HUD or HUD layer yields null, so users of the symbols must test
    // for it.
    engine::Layer* hudLayer = hud != nullptr ? hud->hudLayer() : nullptr;
    if (hudLayer == nullptr) {
        return nullptr;
    }
    engine::Sprite* symbol = engine::Sprite::createFromFile(file);
    if (symbol == nullptr) {
        return nullptr;
    }
    symbol->setAnchorPoint(Point(0.0f, 0.0f));
    symbol->setOpacity(0);
    hudLayer->addChild(symbol);
    // This reference belongs to the ship and keeps the pointer valid even if the HUD layer goes
    // first; the destructor gives it back.
    symbol->retain();
    return symbol;
}

void placeSymbol(engine::Sprite* symbol, Point at, float scale) {
    symbol->setPosition(at);
    symbol->setScale(scale);
    symbol->setOpacity(255);
}

void hideSymbol(engine::Sprite* symbol) {
    if (symbol != nullptr) {
        symbol->setOpacity(0);
    }
}

// The symbols sit on the HUD layer, which does not move with the battle, so battle points go
// through the battle layer's transform first.
Point toScreen(Point battlePoint) {
    return currentGameLayer != nullptr
               ? engine::pointApplyAffineTransform(battlePoint, currentGameLayer->localToWorldTransform())
               : battlePoint;
}

}  // namespace

FrigateShip::FrigateShip(ShipDesign* shipDesign, float x, float y) : PlayerShip(shipDesign, UNIT_FRIGATE_SHIP) {
    logMessage("SHIP_DATA: %s", design != nullptr ? design->shipIdString.c_str() : "-");
    logMessage("FRIGATE HEALTH LOADED AS: %f", static_cast<double>(maxHealth));
    ignoreCollisionWith[UNIT_FIGHTER_SHIP] = 1;
    ignoreCollisionWith[UNIT_RECON_SHIP] = 1;
    ignoreCollisionWith[UNIT_BOMBER_SHIP] = 1;
    awarenessRange = awarenessAtStart;
    startPoint = Point(x, y);
    // firstTick() returns the ship to homePosition, so a position assigned to it before then
    // replaces the built one; startPoint keeps the original.
    homePosition = startPoint;
    setPositionAndAngle(startPoint, 0.0f);
    repairSymbol_ = makeSymbol("module_repair_symbol.png");
    shieldSymbol_ = makeSymbol("shieldsymbol.png");
}

FrigateShip::~FrigateShip() {
    engine::replaceRetained(repairSymbol_, static_cast<engine::Sprite*>(nullptr));
    engine::replaceRetained(shieldSymbol_, static_cast<engine::Sprite*>(nullptr));
}

std::string FrigateShip::hoverTitle() const {
    char title[32];
    // Slots count from 0, so slot 0 reads "DESTROYER 1".
    std::snprintf(title, sizeof title, "DESTROYER %d", fleetIndex + 1);
    return title;
}

void FrigateShip::firstTick() {
    PlayerShip::firstTick();
    // Done after the base class's first tick, so that no waypoint or speed left by it moves the
    // ship off its place.
    waypoints.clear();
    if (motionBody != nullptr) {
        motionBody->velocity = Point();
    }
    setPositionAndAngle(homePosition, 0.0f);
}

void FrigateShip::update(float dt) {
    PlayerShip::update(dt);
    // The base update may have ended the ship, and nothing below may run on one that is gone.
    if (isObjectGone(this)) {
        return;
    }
    orbitGuardTarget();
    // Replaces the constructor's 2000, which therefore lasts only until the first update that gets
    // this far.
    awarenessRange = radius;
    if (fadeWhileDying()) {
        return;
    }
    // With a speed limit of 100 the ship counts as fast above 90, not at 90 itself. Without a body
    // or a positive limit it is never fast, and both avoidances are switched off.
    const bool fast = motionBody != nullptr && motionBody->speedLimit > 0.0f &&
                      vectorLength(motionBody->getVelocity()) > fastShare * motionBody->speedLimit;
    avoidTypes[UNIT_MOTHER_SHIP] = fast ? 1 : 0;
    avoidTypes[UNIT_FRIGATE_SHIP] = fast ? 1 : 0;
    showHealthBar = health < 0.5f * maxHealth && !GameSettings::instance().modeFlag;
}

// The blast comes at the start of the delay; the message and the loss count wait in kill() until
// holdDeath() lets a call through.
void FrigateShip::onDeathDelayStart() { explode(); }

void FrigateShip::kill() {
    // Both tests must come before the side effects below, or repeated kill calls during the delay
    // would count and announce the same loss more than once.
    if (isObjectGone(this) || holdDeath()) {
        return;
    }
    stopEngineSound();
    GameLayer* layer = currentGameLayer;
    if (layer != nullptr) {
        if (layer->effects != nullptr) {
            layer->effects->spawnExplosion(getPosition(), lossExplosionKind);
        }
        if (layer->hud != nullptr) {
            layer->hud->showBattleMessage("destroyer lost", 2.0f);
        }
        ++layer->destroyersLost;
    }
    hideSymbol(repairSymbol_);
    hideSymbol(shieldSymbol_);
    leaveGroup();
    resetTargetPoints();
    facingPoint = Point();
    PlayerShip::kill();
}

void FrigateShip::onMoveOrder() {
    resetFacing();
    orderPreview = false;
    // With Ctrl the point is queued behind the others, and the group, guard target and attack
    // targets stay as they are. moveOrderTime is not touched either.
    if (isCtrlHeld()) {
        waypoints.push_back(freeMousePosition());
        orderTime = gameTime;
        return;
    }
    // The HUD stored the new move target as the ship's one waypoint: the
    // queued ones are gone already.
    leaveGroup();
    resetTargetPoints();
    guardTarget = nullptr;
    hideSymbol(shieldSymbol_);
    chooseAttackTargetNow();
    orderTime = gameTime;
    // Measured on battleClock while orderTime is on gameTime, so the two times must not be
    // compared with each other.
    moveOrderTime = battleClock;
}

void FrigateShip::onLeftRelease() { facingPoint = Point(); }

void FrigateShip::lateUpdate(float value) {
    PlayerShip::lateUpdate(value);
    if (isObjectGone(this)) {
        return;
    }
    showSymbols();
}

void FrigateShip::showSymbols() {
    // The symbol shrinks with the zoom down to half size: at zoom 0.2 it is still drawn at 0.5.
    const float symbolScale = std::max(zoomLevel, 0.5f);
    // The offset is added in battle units before the transform, so the symbol keeps to the corner
    // of the ship's bounding square at any zoom.
    const Point at = toScreen(getPosition() + Point(radius, radius));
    const auto* mother = dynamic_cast<const MotherShip*>(getMotherShip());
    if (repairing && selected && mother != nullptr && mother->repairMode) {
        // Half as far again as the repair range counts as near: for a range of 1000, anything
        // under 1500. The flag is renewed only while the ship is selected and under repair, and
        // otherwise keeps its last value.
        inRepairRange = distanceBetween(mother->getPosition(), getPosition()) < repairSymbolReach * mother->repairRange;
        if (repairSymbol_ != nullptr) {
            placeSymbol(repairSymbol_, at, symbolScale);
            if (inRepairRange) {
                // Swings between -20 and 20 degrees, one full swing taking about 3.14 seconds of
                // battle time. Out of range the symbol stands still at its last angle.
                repairSymbol_->setRotation(std::sin(2.0f * battleClock) * repairSymbolSway);
            }
        }
    } else {
        hideSymbol(repairSymbol_);
    }
    if (guardTarget != nullptr && selected) {
        if (shieldSymbol_ != nullptr) {
            placeSymbol(shieldSymbol_, at, symbolScale);
        }
    } else {
        hideSymbol(shieldSymbol_);
    }
}

void FrigateShip::drawHudPass1(engine::DrawNode* first, engine::DrawNode* second) {
    SpaceShip::drawHudPass1(first, second);
    drawGuardLine(first);
}

void FrigateShip::drawGuardLine(engine::DrawNode* node) const {
    // The line depends on the guarded ship being selected, not this one. The cast also gives null
    // for an empty guard target or one that is not a SpaceShip.
    const auto* guarded = dynamic_cast<const SpaceShip*>(guardTarget);
    if (node == nullptr || guarded == nullptr || !guarded->selected || isObjectGone(guarded)) {
        return;
    }
    const Point from = getScreenPosition();
    const Point to = guarded->getScreenPosition();
    const Point along = normalizedVector(to - from);
    const BattleHud* hud = battleHud();
    const engine::RgbaColorF lineColour = hud != nullptr ? hud->guardColor() : engine::RgbaColorF{0.0f, 1.0f, 0.0f, 1.0f};
    // Runs from edge to edge instead of centre to centre. Radii are in battle units and the points
    // in screen units, hence the zoom: a radius of 100 at zoom 0.5 moves the end in by 50.
    node->appendSegment(from + along * (radius * zoomLevel), to - along * (guarded->radius * zoomLevel),
                        guardLineWidth, lineColour);
}

}  // namespace game
