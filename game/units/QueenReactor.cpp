/*
 * Holds a queen's health in a battle object mounted on her sprite and shows that health by how
 * fast its cores spin. Construction reads the health and builds the sprites, takeDamage lowers the
 * health, and update animates what is left. Once a hit takes the health below 0, the nearest ship
 * part is remembered in disabledPart, and update keeps it disabled from then on.
 */
#include "game/units/QueenReactor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/ShipPart.h"
#include "game/battle/StateHasher.h"
#include "game/battle/SteeringMath.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/shell/UnitType.h"
#include "game/units/EnemyQueen.h"

namespace game {

using engine::Point;

namespace {

constexpr int baseZ = 5;
constexpr float spinDegrees = 100.0f;

}  // namespace

QueenReactor::QueenReactor(EnemyQueen* owner, Point spritePoint) : queen(owner), reference(spritePoint) {
    unitType = UNIT_QUEEN_REACTOR;
    if (queen == nullptr) {
        return;
    }
    maxHealth = queen->strain != nullptr ? queen->strain->health : 0.0f;
    // Health and maximum come from different sources, so a queen can enter a battle already
    // damaged.
    health = queen->record != nullptr ? queen->record->health : maxHealth;
    baseSprite = queen->childSprite("queen_reactor_base.png", queen->sprite, baseZ);
    if (baseSprite == nullptr) {
        return;
    }
    baseSprite->setPosition(spritePoint);
    const engine::Size size = baseSprite->getContentSize();
    const Point centre(size.width * 0.5f, size.height * 0.5f);
    glow = queen->childSprite("queen_reactor_glow_effect.png", baseSprite, 0);
    innerCore = queen->childSprite("queen_reactor_inner_core.png", baseSprite, 0);
    outerCore = queen->childSprite("queen_reactor_outer_core.png", baseSprite, 0);
    for (engine::Sprite* core : {glow, innerCore, outerCore}) {
        if (core != nullptr) {
            core->setPosition(centre);
        }
    }
    if (glow != nullptr) {
        glow->setVisible(false);
    }
}

QueenReactor::~QueenReactor() { engine::logMessage("QUEEN REACTOR DESTRUTOR"); }

Point QueenReactor::mountedPosition() const {
    return queen != nullptr ? queen->spriteToBattle(reference) : Point();
}

void QueenReactor::takeDamage(float amount) {
    // A NaN amount would turn health into NaN, and the comparisons that test for destruction would
    // then be false.
    if (health <= 0.0f || std::isnan(amount)) {
        return;
    }
    health -= amount;
    // With 10 health left, a hit of 10 stops here at exactly 0, while a hit of 12 goes on, is
    // clamped to 0 and disables a part.
    if (health >= 0.0f) {
        return;
    }
    health = 0.0f;
    if (queen == nullptr) {
        return;
    }
    const Point here = getPosition();
    float best = std::numeric_limits<float>::max();
    for (ShipPart* part : queen->parts) {
        const float d = distanceBetween(part->getWorldPosition(), here);
        // The strict comparison keeps the first of two equally near parts; a queen without parts
        // leaves disabledPart null.
        if (d < best) {
            best = d;
            disabledPart = part;
        }
    }
    if (disabledPart != nullptr) {
        disabledPart->setDisabled(true);
    }
}

void QueenReactor::hashState(StateHasher& hasher) const {
    GameObject::hashState(hasher);
    hasher.addRounded(health, 1e-3f);
}

void QueenReactor::update(float dt) {
    GameObject::update(dt);
    // Repeated on each update because ShipPart::update sets a turret's flag from its armour's
    // health and would switch it on again while that armour lives.
    if (disabledPart != nullptr) {
        disabledPart->setDisabled(true);
    }
    if (health > 0.0f && maxHealth > 0.0f) {
        // At full health the cores turn 100 degrees a second, at half health 50, in opposite
        // directions.
        const float b = dt * spinDegrees * health / maxHealth;
        if (outerCore != nullptr) {
            outerCore->setRotation(outerCore->getRotation() + b);
        }
        if (innerCore != nullptr) {
            innerCore->setRotation(innerCore->getRotation() - b);
        }
    }
    if (glow != nullptr) {
        // The clamp keeps the value within what a uint8_t holds: a flicker of 0 gives 200, and 1
        // gives 255.
        glow->setOpacity(static_cast<uint8_t>(std::clamp(flickerA * 55.0f + 200.0f, 0.0f, 255.0f)));
    }
}

}  // namespace game
