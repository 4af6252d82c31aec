/*
 * Builds, flies and resolves the battle's projectiles. makeBattleBullet makes one with its body
 * and sprites, and rearmBullet readies the same object for another flight. While it flies,
 * physicsStep moves the body and update lays the trail; onBulletCollision deals the direct hit and
 * stamps impactTime. A later update sees that stamp and either kills a small bullet or runs blast
 * until it is over. A negative impactTime therefore means "still flying", and the trail, the
 * collision test and the blast all depend on it.
 */
#include "game/units/Bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/AIObject.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/PhysicsMoment.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/StateHasher.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitSetup.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/catalogue/PartBalance.h"
#include "game/gui/ColorHelpers.h"
#include "game/shell/AudioManager.h"

namespace game {

using engine::logMessage;
using engine::Point;
using engine::RgbColor;

namespace {

constexpr float bulletHalfSize = 6.0f;

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The trail's looks (a random offset of up to 4 on each axis, the puffs'
// turns) come from the visual stream, never from the game's generator.
float jitter() { return static_cast<float>(engine::visualRand()) / 4095.875f - 4.0f; }

float puffTurn() { return static_cast<float>(engine::visualRand()) / 91.01945f; }

// Frames of the layer's bullets-and-flames sheet.
constexpr int effectSheet = 2;
constexpr float farZoom = 0.1f;

}  // namespace

Bullet::Bullet(const BulletOrder& order) {
    // An order with a kind outside the known range is pulled to the nearest one, since size,
    // colour, trail and blast are all chosen by kind.
    kind = std::clamp(order.kind, bulletKindSmall, bulletKindBig);
    // The fraction is dropped: an order of 12.9 deals 12.
    damage = static_cast<int32_t>(order.damage);
    hoverInfoShown = true;
    shooter = order.shooter;
    // A bullet without a shooter counts as the player's.
    const bool friendly = shooter == nullptr || isPlayerSideType(shooter->unitType);
    unitType = friendly ? UNIT_FRIENDLY_BULLET : UNIT_ENEMY_BULLET;
    glowEnabled = true;
    dotSize = 8.0f + 6.0f * static_cast<float>(kind);
    if (friendly) {
        // The flags are indexed by unit type. A friendly bullet passes through the ships of the
        // player's side, an enemy one through swarm ships and queens, and both pass through other
        // bullets.
        for (int32_t type : {UNIT_MOTHER_SHIP, UNIT_RESOURCE_COLLECTOR_SHIP, UNIT_FIGHTER_SHIP, UNIT_RECON_SHIP,
                             UNIT_BOMBER_SHIP, UNIT_FRIGATE_SHIP, UNIT_ALLIED_SHIP, UNIT_ESCAPE_SHIP}) {
            ignoreCollisionWith[static_cast<std::size_t>(type)] = 1;
        }
    } else {
        ignoreCollisionWith[UNIT_ENEMY_RECON_SHIP] = 1;
        ignoreCollisionWith[UNIT_ENEMY_QUEEN] = 1;
    }
    ignoreCollisionWith[UNIT_FRIENDLY_BULLET] = 1;
    ignoreCollisionWith[UNIT_ENEMY_BULLET] = 1;
    scaleFactor = kind == bulletKindBig ? 2.0f : 1.0f;
    radius = bulletHalfSize;
    applyColours();
    // Needs kind and damage, so it has to follow their assignment above.
    updateKillRadius();
}

// trailIndex doubles as the "has a trail" flag: -1 for small bullets, 0 or more for the others.
// The constructor calls this before there is a sprite, which sets only the values;
// makeBattleBullet calls it again once the sprite exists, so that the colour reaches it.
void Bullet::applyColours() {
    const bool friendly = unitType == UNIT_FRIENDLY_BULLET;
    if (kind == bulletKindSmall) {
        color = friendly ? RgbColor{12, 250, 72} : RgbColor{255, 46, 46};
        trailIndex = -1;
    } else {
        color = !friendly ? RgbColor{255, 46, 46} : (kind == bulletKindBig ? RgbColor{193, 255, 36} : RgbColor{255, 145, 0});
        trailIndex = 0;
    }
    if (sprite != nullptr) {
        sprite->setColor(color);
    }
}

// Scales linearly with damage for big bullets. If the balance ran from 100 to 300, a damage of 200
// would give 1000 + 1000 * 100 / 200 = 1500. Call it again whenever damage changes, as rearmBullet
// does.
void Bullet::updateKillRadius() {
    killRadius = 0.0f;
    if (kind != bulletKindBig) {
        return;
    }
    const PartBalance& balance = partBalance();
    const float span = balance.LARGE_ARTILLERY_MAX_DAMAGE - balance.LARGE_ARTILLERY_MIN_DAMAGE;
    // Without a span (balance not loaded) every big bullet blasts at 1000.
    killRadius = span > 0.0f ? 1000.0f + 1000.0f * (static_cast<float>(damage) - balance.LARGE_ARTILLERY_MIN_DAMAGE) / span
                             : 1000.0f;
    logMessage("BIG BULLET KILL RADIUS %f ", static_cast<double>(killRadius));
}

// Reads the bullet's current position, so the bullet must already stand at its starting point or
// the puffs are gathered in the wrong place. The puffs are made visible again because kill hides
// them, but at scale 0, so nothing shows until showTrail sizes them.
void Bullet::resetTrail() {
    trailPoints.clear();
    trailTurns.clear();
    if (trailIndex >= 0) {
        trailIndex = 0;
    }
    const Point at = getPosition();
    for (engine::Sprite* puff : trailSprites) {
        if (puff != nullptr) {
            puff->setPosition(at);
            puff->setVisible(true);
            puff->setOpacity(255);
            puff->setScale(0.0f);
        }
    }
    fireTime = battleClock;
}

// Must run after setupUnitData, whose sprite the orb replaces. Small bullets, a missing layer or
// an orb that cannot be made leave that first sprite in place.
void Bullet::createSprites() {
    GameLayer* layer = currentGameLayer;
    const auto& create = battleServices().createFrameSprite;
    if (kind == bulletKindSmall || layer == nullptr || !create) {
        return;
    }
    engine::Sprite* orb = create(*layer, "big_bullet_white.png", effectSheet);
    if (orb == nullptr) {
        return;
    }
    // The orb takes over the old sprite's place and turn before the old one leaves the batch, so
    // the swap does not move the bullet.
    if (sprite != nullptr) {
        orb->setPosition(sprite->getPosition());
        orb->setRotation(sprite->getRotation());
        sprite->removeFromParent();
    }
    sprite = orb;
    orb->setAnchorPoint(Point(0.5f, 0.5f));
    orb->setScale(scaleFactor);
    orb->setColor(color);
    // The body's outline sits on the orb's centre (a square of the bullet's size).
    const engine::Size size = orb->getContentSize();
    // The outline is in the orb's own coordinates, measured from its corner. For a 64 by 64 orb
    // the centre is (32, 32) and the square runs from 26 to 38 on both axes.
    const Point centre(size.width * 0.5f, size.height * 0.5f);
    std::vector<Point> square = {centre + Point(-bulletHalfSize, -bulletHalfSize),
                                 centre + Point(bulletHalfSize, -bulletHalfSize),
                                 centre + Point(bulletHalfSize, bulletHalfSize),
                                 centre + Point(-bulletHalfSize, bulletHalfSize)};
    if (motionBody != nullptr) {
        motionBody->setLocalOutline(square);
    }
    for (Point& p : square) {
        p = p - Point(50.0f, 50.0f);
    }
    outlinePoints = square;
    outlineCentre = centre - Point(50.0f, 50.0f);
    glowSprite = create(*layer, "big_bullet_decor_glow.png", effectSheet);
    if (glowSprite != nullptr) {
        // The glow is moved from the batch to the orb so that it follows the bullet. Its position
        // is then local to the orb, and its scale multiplies with the orb's.
        glowSprite->removeFromParent();
        orb->addChild(glowSprite);
        glowSprite->setAnchorPoint(Point(0.5f, 0.5f));
        glowSprite->setPosition(centre);
        glowSprite->setScale(2.0f * scaleFactor);
        glowSprite->setColor(color);
    }
    // The puffs are not children of the orb: they have to stay behind at their trail points while
    // it flies on. A puff that could not be made stays null, which the loops over trailSprites
    // check for.
    for (engine::Sprite*& puff : trailSprites) {
        puff = create(*layer, "big_bullet_trail_white_0.png", effectSheet);
        if (puff != nullptr) {
            puff->setAnchorPoint(Point(0.5f, 0.5f));
            puff->setColor(color);
            puff->setScale(0.0f);
        }
    }
}

// Sizes grow from the oldest point to the newest. With 20 points, puff 9 has i = 10 / 20 = 0.5;
// with a pulse of 1 that gives 0.55, halved to 0.275 at 0.25 seconds of life, when the fade-in is
// half done. Puffs without a point yet are shrunk to nothing.
void Bullet::showTrail() {
    const float fadeIn = std::min(aliveTime, 0.5f) * 2.0f;
    const float pulse = flickerMedium;
    for (std::size_t j = 0; j < trailSprites.size(); ++j) {
        engine::Sprite* puff = trailSprites[j];
        if (puff == nullptr) {
            continue;
        }
        if (j >= trailPoints.size()) {
            puff->setScale(0.0f);
            continue;
        }
        const float i = static_cast<float>(j + 1) / static_cast<float>(trailLength);
        puff->setPosition(trailPoints[j]);
        puff->setRotation(trailTurns[j]);
        puff->setScale((i * 0.1f * pulse + i) * fadeIn * scaleFactor);
    }
}

void Bullet::setTrailVisible(bool visible) {
    for (engine::Sprite* puff : trailSprites) {
        if (puff != nullptr) {
            puff->setVisible(visible);
        }
    }
}

void Bullet::drawHudPass1(engine::DrawNode* first, engine::DrawNode*) {
    if (first == nullptr || zoomLevel >= farZoom || isObjectGone(this)) {
        return;
    }
    first->appendDot(getScreenPosition(), 1.0f, floatColor(color));
}

float Bullet::flightOpacity() const {
    // With a lifetime of 5, a bullet 4.95 seconds old has 0.05 left and is half faded. Past the
    // lifetime the clamp holds the result at 0.
    const float left = lifetime - aliveTime;
    if (left >= 0.1f) {
        return 1.0f;
    }
    return std::clamp(left / 0.1f, 0.0f, 1.0f);
}

std::string Bullet::infoText() const {
    char text[64];
    std::snprintf(text, sizeof text, "BULLET TEXTURE ID: %d", static_cast<int>(unitType));
    return text;
}

void Bullet::firstTick() { firstTickPending = false; }

// Renews only what belongs to one flight. Kind, side, colours and sprites stay as the constructor
// and makeBattleBullet set them, so a bullet can only be reused for an order of the same kind and
// side.
void Bullet::rearmBullet(const BulletOrder& order) {
    damage = static_cast<int32_t>(order.damage);
    shooter = order.shooter;
    impactTime = -1.0f;
    blastRadius = 0.0f;
    damagedShips.clear();
    lifetime = 5.0f;
    previousPosition = order.position;
    updateKillRadius();
    resetTrail();
}

void Bullet::physicsStep(float dt) {
    // While noDamage is set the bullet hangs still, and previousPosition keeps the start of its
    // last real step.
    if (motionBody == nullptr || physicsMoment().noDamage) {
        return;
    }
    previousPosition = motionBody->position;
    motionBody->position = motionBody->position + motionBody->getVelocity() * dt;
}

void Bullet::update(float dt) {
    GameObject::update(dt);
    // Lifetime is checked first, so an expired bullet lays no more trail and does not start or
    // continue a blast.
    if (aliveTime > lifetime) {
        kill();
        return;
    }
    if (sprite != nullptr) {
        sprite->setOpacity(static_cast<uint8_t>(flightOpacity() * 255.0f));
    }
    if (trailIndex >= 0 && impactTime < 0.0f) {
        const Point at = getPosition();
        trailPoints.push_back(at + Point(jitter(), jitter()));
        // The second point lies half a frame's travel behind the first, which closes the gap
        // between frames. Two points a frame means the 20 kept cover the last ten frames.
        trailPoints.push_back(at - getVelocity() * (dt * 0.5f) + Point(jitter(), jitter()));
        trailTurns.push_back(puffTurn());
        trailTurns.push_back(puffTurn());
        // Points and turns are pushed and popped in pairs; showTrail uses one index for both, so
        // they must stay the same length.
        while (trailPoints.size() > static_cast<std::size_t>(trailLength)) {
            trailPoints.pop_front();
            trailTurns.pop_front();
        }
        trailIndex = (trailIndex + 2) % trailLength;
        showTrail();
    }
    if (glowSprite != nullptr) {
        glowSprite->setScale(flickerMedium * 0.5f + 2.0f);
        glowSprite->setRotation(std::fmod(glowSprite->getRotation() + 360.0f * dt, 360.0f));
    }
    // The collision handler only stamps the hit; the bullet's end is left to this update.
    if (impactTime > 0.0f) {
        if (kind == bulletKindSmall) {
            kill();
            return;
        }
        blast();
    }
}

// Runs once per update after the hit, with t growing from 0 to 1 over blastSeconds. Halfway, at
// 0.125 seconds, t is 0.5 and a killRadius of 1500 reaches 750. A normal bullet has a killRadius
// of 0, so it skips the damage loop and just lasts out the quarter second.
void Bullet::blast() {
    const float t = std::min(battleClock - impactTime, blastSeconds) * 4.0f;
    const auto opacity = static_cast<uint8_t>(std::clamp(t, 0.0f, 1.0f) * 255.0f);
    if (sprite != nullptr) {
        sprite->setOpacity(opacity);
    }
    if (glowSprite != nullptr) {
        glowSprite->setOpacity(opacity);
    }
    blastRadius = killRadius * t;
    // Only the player's big guns blast the swarm: a queen's big bullet
    // never hurts its own ships.
    if (unitType == UNIT_FRIENDLY_BULLET && objectPool != nullptr && blastRadius > 0.0f) {
        for (AIObject* ship : objectPool->enemyShips) {
            if (isObjectGone(ship) || ship->unitType != UNIT_ENEMY_RECON_SHIP) {
                continue;
            }
            if (distanceBetween(ship->getPosition(), impactPoint) > blastRadius) {
                continue;
            }
            // The growing circle covers the same ship on many updates; the list keeps the damage
            // to one time per ship.
            if (std::find(damagedShips.begin(), damagedShips.end(), ship) != damagedShips.end()) {
                continue;
            }
            ship->takeDamage(static_cast<float>(damage), nullptr);
            damagedShips.push_back(ship);
        }
    }
    if (t >= 1.0f) {
        kill();
    }
}

void Bullet::onBulletCollision(GameObject* partner) {
    // A bullet hits once: after the first impact is stamped, further contacts are ignored, as are
    // those after the battle is decided.
    if (battleDecided || impactTime > 0.0f || isObjectGone(this) || isObjectGone(partner)) {
        return;
    }
    if (shooter != nullptr && shooter->unitType == UNIT_ALLIED_SHIP && partner->unitType == UNIT_ALLIED_SHIP) {
        return;
    }
    if (partner->unitType == UNIT_PLANET) {
        logMessage("BULLET PLANET CVOLLISION: %f", static_cast<double>(battleClock));
    }
    if (isShipType(partner->unitType)) {
        // Returns before the impact is stamped, so a small bullet flies on through a queen without
        // harming her.
        if (kind == bulletKindSmall && partner->unitType == UNIT_ENEMY_QUEEN) {
            return;
        }
        if (AIObject* unit = partner->asAIObject()) {
            unit->takeDamage(static_cast<float>(damage), nullptr);
        }
        if (auto* hit = dynamic_cast<SpaceShip*>(partner)) {
            hit->registerHit(shooter);
        }
    }
    // A normal or big hit on a shield bubble is reported to the ship that owns the bubble, since
    // the bubble itself is what was struck.
    if (partner->unitType == UNIT_SHIP_PART_SHIELD_EMITTER && unitType == UNIT_FRIENDLY_BULLET && kind > 0) {
        if (auto* bubble = dynamic_cast<ShieldEmitter*>(partner); bubble != nullptr && bubble->ship != nullptr) {
            bubble->ship->registerHit(shooter);
        }
        logMessage("PLAYER ATTACKED QUEEN WITH SHIELD!: %f", static_cast<double>(gameTime));
    }
    // Credits the strain of the swarm ship that fired with the bullet's full damage.
    if (shooter != nullptr && shooter->unitType == UNIT_ENEMY_RECON_SHIP && shooter->strain != nullptr) {
        shooter->strain->damageInflicted += damage;
    }
    const Point at = getPosition();
    if (kind > 0) {
        if (AudioManager* audio = AudioManager::current()) {
            audio->playSound(SoundId::BigBulletHit, AudioChannel::Explosion, false, false, nullptr, at.x, at.y);
        }
    }
    if (currentGameLayer != nullptr && currentGameLayer->effects != nullptr) {
        // A big bullet's hit plays its own sound (above).
        currentGameLayer->effects->spawnExplosion(at, kind == bulletKindSmall ? 1 : 2, kind != bulletKindSmall);
    }
    impactTime = battleClock;
    // The blast measures its distances from this fixed point. Stopping the body below keeps the
    // orb there, as physicsStep would otherwise carry it on.
    impactPoint = at;
    if (motionBody != nullptr) {
        motionBody->setVelocity(0.0f, 0.0f);
    }
}

// Clears the flight's state so that a bullet waiting in the pool holds no pointers to ships and no
// longer counts as having hit.
void Bullet::kill() {
    GameObject::kill();
    setTrailVisible(false);
    trailPoints.clear();
    trailTurns.clear();
    damagedShips.clear();
    impactTime = -1.0f;
}

// The trail is left out because its offsets and turns come from the visual random stream, which
// may differ between runs of the same battle.
void Bullet::hashState(StateHasher& hasher) const {
    GameObject::hashState(hasher);
    hasher.addInt(damage);
    hasher.addRounded(impactTime, 1.0e-3f);
}

// The order of steps matters: the body and first sprite, then colours, then the orb, then the
// position, and the trail last because it starts from that position.
GameObject* makeBattleBullet(const BulletOrder& order) {
    auto* bullet = new Bullet(order);
    UnitLook look;
    const float s = 2.0f * bulletHalfSize;
    look.outline = {Point(0.0f, 0.0f), Point(s, 0.0f), Point(s, s), Point(0.0f, s)};
    look.color = bullet->color;
    setupUnitData(*bullet, false, &look, "friendly_bullet.png");
    bullet->applyColours();
    bullet->createSprites();
    // A velocity that is not finite becomes zero, and a zero velocity gets heading 0 because it
    // has no direction.
    const Point v = finite(order.velocity) ? order.velocity : Point();
    const float heading = vectorLength(v) > 0.0f ? headingOfVector(v) : 0.0f;
    bullet->setPositionAndAngle(order.position, heading);
    if (bullet->motionBody != nullptr) {
        bullet->motionBody->setVelocity(v.x, v.y);
    }
    bullet->previousPosition = order.position;
    bullet->resetTrail();
    return bullet;
}

void registerBulletMaker() {
    // Does nothing without a pool, so it has to be called once the pool exists, and again for each
    // new pool.
    if (objectPool != nullptr) {
        objectPool->makeBullet = makeBattleBullet;
    }
}

}  // namespace game
