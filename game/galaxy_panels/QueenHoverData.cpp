/*
 * Shows one queen as a row of icon, health and strain strength. The symbols and labels are made
 * once, at creation, and setQueen refills them, rebuilding just the icon, so one row can serve one
 * queen after another. Shield and supply symbols with their dots are built hidden and stay so, as
 * show() leaves them out. The labels are used unchecked, which holds because create() hands out a
 * row only after init has succeeded.
 */
#include "game/galaxy_panels/QueenHoverData.h"

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy_panels/HoverInfoRules.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/shell/EnemyBalance.h"

namespace game {

using engine::Point;

namespace {

// 0.8 of a 30-unit symbol.
constexpr float symbolSide = 24.0f;

}  // namespace

QueenHoverData* QueenHoverData::create() {
    auto* row = new QueenHoverData();
    if (!row->init()) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool QueenHoverData::init() {
    if (!Node::init()) {
        return false;
    }
    // The symbols and labels are placed from the left edge at half height. The queen's icon, added
    // later, lies outside this size.
    setContentSize(engine::Size(rowWidth, rowHeight));
    const float y = rowHeight / 2.0f;
    const Point left(0.0f, 0.5f);
    healthSymbol_ = createGlowSymbol("ship_health_symbol_ms.png", left, Point(0.0f, y), this, 1, 0.8f);
    strainSymbol_ = createGlowSymbol("queen_strain_strenght_symbol.png", left, Point(75.0f, y), this, 1, 0.8f);
    healthLabel_ = createLabel("futurism_16p.fnt", "0", left, Point(32.0f, y), this, 1, 1.0f);
    strainLabel_ = createLabel("futurism_16p.fnt", "0%", left, Point(100.0f, y), this, 1, 1.0f);
    shieldSymbol_ = createGlowSymbol("shieldsymbol_tiny.png", left, Point(150.0f, y), this, 1, 0.8f);
    supplySymbol_ = createGlowSymbol("supply_symbol_32.png", left, Point(225.0f, y), this, 1, 0.8f);
    shieldDot_ = createSprite("reserach_glow_dot.png", Point(0.5f, 0.5f), Point(166.0f, y), this, 1, 1.0f);
    supplyDot_ = createSprite("reserach_glow_dot.png", Point(0.5f, 0.5f), Point(241.0f, y), this, 1, 1.0f);
    // The symbols at a common size whatever their pictures' sizes.
    for (engine::Sprite* symbol : {healthSymbol_, strainSymbol_, shieldSymbol_, supplySymbol_}) {
        // Replaces the 0.8 given at creation: a picture 32 high gets 24 / 32 = 0.75. A height of 0
        // keeps the old scale and avoids dividing by zero.
        if (const float side = symbol->getContentSize().height; side > 0.0f) {
            symbol->setScale(symbolSide / side);
        }
    }
    for (engine::Sprite* hidden : {shieldSymbol_, supplySymbol_, shieldDot_, supplyDot_}) {
        hidden->setVisible(false);
    }
    return true;
}

void QueenHoverData::setQueen(GalaxyQueen* queen) {
    // Held as a plain pointer; the row does not manage the queen's lifetime.
    queen_ = queen;
    // The old icon goes before the null check, so a row cleared with null keeps no picture of its
    // last queen. The pointer is reset because removal may free the sprite.
    if (icon_ != nullptr) {
        icon_->removeFromParent();
        icon_ = nullptr;
    }
    if (queen == nullptr) {
        hide();
        return;
    }
    if (queen->icon != nullptr && queen->icon->getTexture() != nullptr) {
        // A new sprite on the same texture, so the queen's own sprite stays where it is in its
        // scene.
        icon_ = engine::Sprite::createFromTexture(queen->icon->getTexture());
        if (icon_ != nullptr) {
            // Anchored by its right edge at x 0, so the icon hangs to the left of the row.
            icon_->setAnchorPoint(Point(1.0f, 0.5f));
            icon_->setPosition(Point(0.0f, rowHeight / 2.0f));
            icon_->setScale(0.75f);
            addChildWithZ(icon_, 0);
        }
    }
    const EnemyStrain* strain = queen->queenStrain.get();
    setLabelStringFormatted(healthLabel_, 32, "%d", static_cast<int>(queen->health));
    // A queen without a strain shows "0%", and the strain health of 0 passed below turns the
    // health label red.
    setLabelStringFormatted(strainLabel_, 32, "%d%%", strain != nullptr ? static_cast<int>(strain->strainScore) : 0);
    // Health 45 against a strain health of 60 is 0.75, hue 90, a yellowish green.
    healthLabel_->setColor(colorFromHsl(queenHealthHue(queen->health, strain != nullptr ? strain->health : 0.0f), 100, 50));
    const EnemyBalance& balance = enemyBalance();
    // The number is the strain's score but its colour follows the queen's galaxy attack: with
    // bounds 10 and 30, an attack of 15 gives 0.25 and hue 30, orange.
    strainLabel_->setColor(colorFromHsl(
        queenStrengthHue(queen->galaxyAttack, balance.QUEEN_GALAXY_ATTACK_MIN, balance.QUEEN_GALAXY_ATTACK_MAX), 100,
        50));
    // Needed after an earlier hide(), which leaves the labels and symbols invisible.
    show();
}

void QueenHoverData::hide() {
    // The casts give the list a single element type, which the loop needs since it mixes sprites
    // and labels. The icon may be null, hence the check.
    for (engine::Node* node : {static_cast<engine::Node*>(icon_), static_cast<engine::Node*>(healthLabel_),
                               static_cast<engine::Node*>(strainLabel_), static_cast<engine::Node*>(healthSymbol_),
                               static_cast<engine::Node*>(strainSymbol_), static_cast<engine::Node*>(shieldSymbol_),
                               static_cast<engine::Node*>(supplySymbol_), static_cast<engine::Node*>(shieldDot_),
                               static_cast<engine::Node*>(supplyDot_)}) {
        if (node != nullptr) {
            node->setVisible(false);
        }
    }
}

void QueenHoverData::show() {
    for (engine::Node* node : {static_cast<engine::Node*>(icon_), static_cast<engine::Node*>(healthLabel_),
                               static_cast<engine::Node*>(strainLabel_), static_cast<engine::Node*>(healthSymbol_),
                               static_cast<engine::Node*>(strainSymbol_)}) {
        if (node != nullptr) {
            node->setVisible(true);
        }
    }
}

void QueenHoverData::setOpacity(uint8_t opacity) {
    // Includes the hidden symbols, so they carry the row's opacity as well; visibility is left as
    // it is.
    for (engine::Sprite* sprite : {icon_, healthSymbol_, strainSymbol_, shieldSymbol_, supplySymbol_, shieldDot_,
                                   supplyDot_}) {
        if (sprite != nullptr) {
            sprite->setOpacity(opacity);
        }
    }
    healthLabel_->setOpacity(opacity);
    strainLabel_->setOpacity(opacity);
}

}  // namespace game
