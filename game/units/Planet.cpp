/*
 * Models the bodies of a battle map: a star, the planets around it and their moons, told apart by
 * isStar, isSatellite and isMoon. The constructor settles size and kind first, because
 * registration, placing, sprite and labels depend on them. Afterwards physicsStep turns the body,
 * update keeps the lists of nearby ships fresh, and lateUpdate moves the name label and samples
 * the noise. Planet colours are collected in one list shared by the whole battle, which a new star
 * empties, so the star has to be built before its planets.
 */
#include "game/units/Planet.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/StateHasher.h"
#include "game/battle/UnitSetup.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/graphics/PerlinNoise.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float spriteMargin = 50.0f;
constexpr int zOrder = 2500;
constexpr float effectReachFactor = 3.5f;
constexpr float awarenessMargin = 1000.0f;

// `count` points on a circle of `radius` about (radius, radius), so that the
// outline's box starts at about (0, 0).
std::vector<Point> circleOutline(float radius, int count) {
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Runs from the rightmost point through one full turn: radius 100 with 4 points gives
        // about (200, 100), (100, 200), (0, 100) and (100, 0).
        const double a = 2.0 * std::numbers::pi * i / count;
        points.emplace_back(radius + radius * static_cast<float>(std::cos(a)),
                            radius + radius * static_cast<float>(std::sin(a)));
    }
    return points;
}

}  // namespace

std::string makePlanetName() {
    static constexpr char letters[9] = {'L', 'X', 'Y', 'K', 'L', 'V', 'P', 'R', 'F'};
    static constexpr char digits[9] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // Drawn one by one into variables because the order in which function arguments are evaluated
    // is not fixed; the same random sequence thus gives the same name. A name uses up five draws.
    const char a = letters[engine::gameRand() % 9];
    const char b = letters[engine::gameRand() % 9];
    const char c = digits[engine::gameRand() % 9];
    const char d = digits[engine::gameRand() % 9];
    const char e = digits[engine::gameRand() % 9];
    // Two letters, the underscore and three digits make 6 characters, 7 with the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "%c%c_%c%c%c", a, b, c, d, e);
    return text;
}

std::vector<engine::RgbColor>& battlePlanetColours() {
    static std::vector<engine::RgbColor> colours;
    return colours;
}

Planet::Planet(GameObject* orbitAround, int planetSize, float spin, engine::RgbColor firstColour,
               engine::RgbColor secondColour, bool star, Point position, float secondValue)
    : orbitObject(orbitAround), isStar(star), spinSpeed(spin), secondFactor(secondValue), colourA(firstColour),
      colourB(secondColour), name(makePlanetName()) {
    hoverInfoShown = true;
    if (orbitObject != nullptr) {
        orbitRadius = static_cast<int>(position.distanceTo(orbitObject->getPosition()));
    }
    // Size 0 asks for the default of 100. It also keeps textureScale from becoming 0, which the
    // outline's size is divided by below.
    const int whole = planetSize == 0 ? 100 : planetSize;
    size = static_cast<float>(whole);
    flaggedBody = isStar;
    // The star's light is the effects' own; the bodies glow in their colour.
    glowEnabled = !isStar;
    color = colourA;
    if (isStar) {
        battlePlanetColours().clear();
    } else {
        textureScale = size / textureSide;
        logMessage("PLANET TEXTURE SCALER: %f", static_cast<double>(textureScale));
    }
    // A body that circles a star is a planet, not a satellite. The cast gives null for no orbit
    // object or one that is not a Planet, and isSatellite then keeps its initial value. isMoon is
    // derived from it, so this has to come first.
    const auto* around = dynamic_cast<const Planet*>(orbitObject);
    if (around != nullptr && around->isStar) {
        logMessage("INIT PLANET. ORBIT OBJ ID: %d", orbitObject->objectId);
        isSatellite = false;
    }
    isMoon = orbitObject != nullptr && isSatellite;

    logMessage("PLANET RADIUS: %d", whole);
    // For a body other than a star, size / textureScale comes back to textureSide: the outline is
    // in texture units, whatever the size, and the sprite's scale brings it to battle size.
    registerPlanetObject(*this, circleOutline(size / textureScale, pointCount), colourA, position);
    if (sprite == nullptr && motionBody != nullptr && !isStar) {
        // No sprite scales the outline: the body takes it in battle units.
        std::vector<Point> local = worldOutline();
        for (Point& p : local) {
            // Moves the outline from around zero to positive coordinates with a margin: at size
            // 200 the x values of -200 to 200 become 50 to 450.
            p = p + Point(size + spriteMargin, size + spriteMargin);
        }
        motionBody->setLocalOutline(local);
    }
    if (!isStar) {
        noteColour();
    }
    placeInOrbit(position);
    dressSprite();
    effectRadius = effectReachFactor * size;
    // Planets alone get labels; stars and satellites keep null pointers, which the code using the
    // labels tests for.
    if (!isStar && !isSatellite) {
        createLabels();
    }
    awarenessRange = size + awarenessMargin;
    if (motionBody != nullptr) {
        motionBody->movementMode = -1;
    }
    radius = size;
}

Planet::~Planet() {
    // Gives back the references createLabels took. Either label can be null, as when there was no
    // HUD.
    for (engine::LabelBMFont* label : {nameLabel, infoLabel}) {
        if (label != nullptr) {
            label->release();
        }
    }
}

void Planet::noteColour() {
    std::vector<engine::RgbColor>& colours = battlePlanetColours();
    for (const engine::RgbColor& known : colours) {
        logMessage("%d %d %d == %d %d %d", colourA.r, colourA.g, colourA.b, known.r, known.g, known.b);
        // Keeps the list free of duplicates, so bodies of the same first colour share one entry.
        if (known == colourA) {
            return;
        }
    }
    colours.push_back(colourA);
}

void Planet::placeInOrbit(Point position) {
    if (!isSatellite && !isStar) {
        // In degrees and measured about (0, 0), not about the orbit object: a planet at (0, 500)
        // gets 90.
        orbitAngle = static_cast<float>(std::atan2(position.y, position.x) * 180.0 / std::numbers::pi);
        setPositionAndAngle(position, 0.0f);
        return;
    }
    setPositionAndAngle(position, 0.0f);
    if (orbitObject != nullptr) {
        // The distance is cut to a whole number: 1234.8 is kept as 1234.
        orbitRadius = static_cast<int>(position.distanceTo(orbitObject->getPosition()));
        logMessage("MOON CREATED AND POS SET TO %f %f", static_cast<double>(position.x),
                   static_cast<double>(position.y));
    }
}

void Planet::dressSprite() {
    spinAngle = 0.0f;
    if (isStar) {
        if (sprite != nullptr) {
            sprite->setVisible(false);
        }
        if (getSecondarySprite() != nullptr) {
            getSecondarySprite()->setVisible(false);
        }
    } else {
        if (sprite != nullptr) {
            sprite->setScale(textureScale);
            if (engine::Texture2D* texture = sprite->getTexture()) {
                // Nearest filtering keeps the texture's pixels sharp when the sprite is scaled,
                // where smoothing would blur them.
                texture->useNearestFiltering();
            }
        }
        // Seeded with the object's id, so a body's noise can be repeated from its id. A star gets
        // no noise, and lateUpdate leaves its noiseValue alone.
        noise_ = std::make_unique<PerlinNoise>(static_cast<uint32_t>(objectId));
    }
    if (sprite != nullptr) {
        sprite->setZOrder(zOrder);
    }
}

void Planet::createLabels() {
    engine::Node* hudLayer =
        currentGameLayer != nullptr && currentGameLayer->hud != nullptr ? currentGameLayer->hud->hudLayer() : nullptr;
    if (hudLayer == nullptr) {
        return;
    }
    nameLabel = engine::LabelBMFont::createFromText(name.c_str(), "whiteGlowSmall.fnt");
    if (nameLabel != nullptr) {
        // Retained besides the layer's own reference, since the destructor releases the label and
        // must not depend on the layer still holding it.
        nameLabel->retain();
        nameLabel->setAnchorPoint(Point(0.5f, 0.0f));
        nameLabel->setScale(0.55f);
        nameLabel->setVisible(false);
        hudLayer->addChild(nameLabel);
    }
    infoLabel = engine::LabelBMFont::createFromText("", "whiteGlowSmall.fnt");
    if (infoLabel != nullptr) {
        infoLabel->retain();
        infoLabel->setAnchorPoint(Point(0.0f, 0.0f));
        infoLabel->setScale(0.65f);
        hudLayer->addChild(infoLabel);
    }
}

std::vector<Point> Planet::worldOutline() const {
    std::vector<Point> points = circleOutline(size, pointCount);
    for (Point& p : points) {
        // Shifts the circle to lie around zero: the points are offsets from the body's centre and
        // do not include its position.
        p = p - Point(size, size);
    }
    return points;
}

void Planet::physicsStep(float dt) {
    if (isStar) {
        return;
    }
    // The angle keeps growing and is not wrapped to one turn. Only the heading changes here; the
    // body is not moved along its orbit.
    spinAngle += spinSpeed * dt;
    if (motionBody != nullptr) {
        motionBody->heading = spinAngle;
    }
}

void Planet::update(float dt) {
    // Until quietSeconds have passed neither the base update nor the ship lists run, so the lists
    // stay unfilled at the start of a battle.
    if (battleClock < quietSeconds) {
        return;
    }
    GameObject::update(dt);
    radius = size;
    if (listsStale()) {
        rebuildLists();
    }
}

// Lists are renewed after listInterval, or at once when a listed player unit is gone. Enemies are
// not checked, so a change among them shows with the next rebuild.
bool Planet::listsStale() const {
    if (battleClock - listsTime >= listInterval) {
        return true;
    }
    for (const GameObject* unit : nearbyPlayerUnits) {
        if (isObjectGone(unit)) {
            return true;
        }
    }
    return false;
}

void Planet::rebuildLists() {
    nearbyPlayerUnits.clear();
    nearbyEnemies.clear();
    queenNear = false;
    // Stamped even when there is no layer, so an empty result also lasts for one interval instead
    // of being retried on every update.
    listsTime = battleClock;
    if (currentGameLayer == nullptr) {
        return;
    }
    const Point centre = getPosition();
    for (GameObject* unit : currentGameLayer->objects) {
        if (isObjectGone(unit) || !isShipType(unit->unitType)) {
            continue;
        }
        // From the planet's centre to the ship's near edge; the planet's own size is added to the
        // limits below. At size 200, a ship of radius 50 at a distance of 1000 has a gap of 950
        // and is 750 from the surface.
        const float gap = centre.distanceTo(unit->getPosition()) - unit->radius;
        // Of the enemy ships just these two kinds are listed; others are ignored here.
        const bool enemy = unit->unitType == UNIT_ENEMY_RECON_SHIP || unit->unitType == UNIT_ENEMY_QUEEN;
        if (enemy && gap < size + enemyReach) {
            nearbyEnemies.push_back(unit);
            queenNear = queenNear || unit->unitType == UNIT_ENEMY_QUEEN;
        }
        if (isPlayerSideType(unit->unitType) && gap < size + playerReach) {
            nearbyPlayerUnits.push_back(unit);
        }
    }
}

void Planet::lateUpdate(float) {
    if (nameLabel != nullptr) {
        // The offset follows the zoom, so the label keeps clear of the drawn body: size 200 at
        // zoom 0.5 puts it 210 above the centre on the screen.
        nameLabel->setPosition(getScreenPosition() + Point(0.0f, size * 2.1f * zoomLevel));
    }
    if (noise_ != nullptr) {
        // Perlin noise swings around zero; adding 0.5 centres the value on 0.5. Half the battle
        // clock as input moves one unit through the noise every 2 s.
        noiseValue = static_cast<float>(noise_->noise(static_cast<double>(battleClock) * 0.5, 0.0, 0.0) + 0.5);
    }
}

void Planet::onBulletCollision(GameObject* partner) {
    // A hit is only logged and takes nothing from the planet; -1 stands for a missing partner.
    logMessage("BULLET COLLISION %d", partner != nullptr ? partner->objectId : -1);
}

void Planet::drainResource(float amount, GameObject* ship) {
    // A negative amount marks an exhausted planet, and further drains leave no marker.
    if (resourceLeft < 0.0f) {
        return;
    }
    if (ship != nullptr) {
        hitMarkers.push_back({ship->getPosition(), battleClock, false});
    }
    resourceLeft -= amount;
    if (resourceLeft <= 0.0f) {
        // An emptied stock is stored as -1 and not as 0 or the overshoot: draining 15 from 10
        // gives -5, which becomes -1. The test at the top relies on this.
        resourceLeft = -1.0f;
    }
}

void Planet::hashState(StateHasher& hasher) const {
    GameObject::hashState(hasher);
    hasher.addRounded(spinAngle, 1e-3f);
    hasher.addRounded(resourceLeft, 1e-3f);
    // The lists enter by length alone, so exchanging one ship for another does not change these
    // values.
    hasher.addInt(static_cast<int64_t>(nearbyEnemies.size()));
    hasher.addInt(static_cast<int64_t>(nearbyPlayerUnits.size()));
}

}  // namespace game
