// The two layers that protect a ship: shield bubbles in front of the hull
// (one per shield generator on a player ship, one around the whole hull of a
// queen) and, behind them, the armour groups of a player ship whose health
// is the ship's health. Hits go to the group nearest the point of impact.
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/catalogue/PartSpec.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonClipping.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr double sixDegrees = 0.10471975511965977;
constexpr double fullTurn = 6.283185307179586;
constexpr float queenBubbleOffset = 170.0f;
constexpr float queenBubbleGap = 5.0f;

// Enters the same new emitter with the layer, the ship and the motion body. The motion body must
// exist by then, or the emitter is missing from its shieldSources.
ShieldEmitter* newEmitter(SpaceShip& ship) {
    auto* emitter = new ShieldEmitter();
    emitter->ship = &ship;
    if (currentGameLayer != nullptr) {
        currentGameLayer->addObject(emitter);
    }
    ship.shieldEmitters.push_back(emitter);
    if (ship.motionBody != nullptr) {
        ship.motionBody->shieldSources.push_back(emitter);
    }
    return emitter;
}

// The queen's bubble: the hull pushed out by 170, left open over the last 5
// units before its first point, cut to a circle about the hull's centroid.
// In the ship's frame: centred on the centroid of the hull outline.
std::vector<std::vector<Point>> queenBubbleOutline(const std::vector<Point>& hull) {
    // Fewer than three points enclose no area, so there is nothing to push outwards and the bubble
    // has no outline.
    if (hull.size() < 3) {
        return {};
    }
    const Point c = polygonCentroid(hull.data(), static_cast<int>(hull.size()));
    std::vector<Point> circle;
    // The circle's radius is twice the height of the centroid, so a centroid at y = 150 gives 300.
    // Its points lie six degrees apart and are cut to whole units.
    const Point radiusVector(0.0f, 2.0f * c.y);
    for (float t = 0.0f; static_cast<double>(t) < fullTurn; t = static_cast<float>(static_cast<double>(t) + sixDegrees)) {
        Point rotated;
        radiusVector.rotateAroundPivot(t, rotated, Point());
        circle.push_back(Point(std::trunc(rotated.x + c.x), std::trunc(rotated.y + c.y)));
    }
    // A circle of radius 2 c.y would vanish for a hull whose centroid lies on
    // the x axis: the bubble then takes the hull's own reach.
    float reach = 0.0f;
    for (const Point& p : hull) {
        reach = std::max(reach, distanceBetween(p, c));
    }
    // A circle smaller than the farthest hull point plus the offset could cut into the grown
    // outline. With c.y at 50 and a reach of 120, 100 is below 290, so it is rebuilt with a radius
    // of 120 + 340 = 460.
    if (std::fabs(2.0f * c.y) < reach + queenBubbleOffset) {
        circle.clear();
        const Point wide(0.0f, reach + 2.0f * queenBubbleOffset);
        for (int i = 0; i < 60; ++i) {
            Point rotated;
            wide.rotateAroundPivot(static_cast<float>(i * sixDegrees), rotated, Point());
            circle.push_back(Point(std::trunc(rotated.x + c.x), std::trunc(rotated.y + c.y)));
        }
    }
    const std::vector<PointList> grown =
        offsetClosedPolygon(hull.data(), static_cast<int>(hull.size()), queenBubbleOffset, OffsetJoin::Round, 1.0,
                            "QUEEN SHIELD OFFSET");
    if (grown.empty() || grown.front().size() < 2) {
        return {};
    }
    // Only the first grown outline is used. It becomes an open line by adding an end point 5 units
    // from its first point: a first point (0, 0) and a last point (100, 0) add (5, 0).
    std::vector<Point> open = grown.front();
    const Point first = open.front();
    const Point towardLast = normalizedVector(open.back() - first);
    open.push_back(Point(std::trunc(first.x + towardLast.x * queenBubbleGap),
                         std::trunc(first.y + towardLast.y * queenBubbleGap)));
    // Open line and circle meet: the line minus everything outside the circle.
    const float far = 1.0e7f;
    // The outside is this huge square with the circle taken out of it, so the circle has to fit
    // well within the square.
    const std::vector<Point> square = {Point(-far, -far), Point(far, -far), Point(far, far), Point(-far, far)};
    const std::vector<PointList> outside =
        clipClosedPolygons({square}, {circle}, ClipOperation::Difference, 1.0, "QUEEN SHIELD RING");
    std::vector<std::vector<Point>> inside =
        clipOpenPolylines({open}, outside, ClipOperation::Difference, 1.0, "QUEEN SHIELD CUT");
    // The shift to the centroid comes last because hull, circle and line had to share one frame
    // for the clipping. The cut may leave several pieces, and each is moved.
    for (std::vector<Point>& line : inside) {
        for (Point& p : line) {
            p = p - c;
        }
    }
    return inside;
}

}  // namespace

// Needs the modules in parts, with their mount points, before it can shield a player ship. Nothing
// here clears earlier emitters, so a second call would add another set.
void SpaceShip::createShields() {
    if (unitType == UNIT_ENEMY_RECON_SHIP || unitType == UNIT_ENEMY_QUEEN) {
        ShieldEmitter* emitter = newEmitter(*this);
        emitter->playerSide = false;
        // The bubble gets a quarter of the strain's health: 4000 gives 1000, and a missing strain
        // gives 0.
        const double strength = 0.25 * static_cast<double>(strain != nullptr ? strain->health : 0.0f);
        emitter->strength = static_cast<float>(strength);
        emitter->maxStrength = emitter->strength;
        emitter->rechargeRate = 0.0f;
        logMessage("CREATED QUEEN SHIELD WITH STRENGHT: %f", strength);
        emitter->outlines = queenBubbleOutline(outlinePoints);
        if (motionBody != nullptr) {
            motionBody->hasShieldBubbles = true;
        }
        return;
    }
    for (ShipPart* generator : parts) {
        if (generator->unitType != UNIT_SHIP_PART_SHIELD_GENERATOR) {
            continue;
        }
        ShieldEmitter* emitter = newEmitter(*this);
        // Generator and emitter are linked both ways, so each can reach the other.
        generator->shieldEmitter = emitter;
        emitter->generators.push_back(generator);
        emitter->strength = generator->shieldStrength;
        emitter->maxStrength = generator->shieldStrength;
        emitter->rechargeRate = generator->rechargeRate;
        logMessage("CREATED SHIELD EMITTER OF HEALTH: %f  RECHARGE_RATE: %f",
                   static_cast<double>(emitter->strength), static_cast<double>(emitter->rechargeRate));
        emitter->playerSide = isPlayerSideType(unitType);
        // Rotation is in degrees clockwise from up, as for the ship's facing vector: 0 becomes 450
        // degrees, which is (0, 1), and 90 becomes 360 degrees, which is (1, 0).
        const float h = static_cast<float>(450 - generator->rotationDegrees) * 0.01745329f;
        const Point d(std::cos(h), std::sin(h));
        const float fov = generator->spec != nullptr ? generator->spec->fov : 0.0f;
        const float range = generator->spec != nullptr ? generator->spec->range : 0.0f;
        // One point every 5 degrees of the arc, a full turn at most: the step
        // count bounds the loop, whatever the catalogue says.
        const int steps = fov > 0.0f ? static_cast<int>(std::ceil(std::min(fov, 360.0f) / 5.0f)) : 0;
        std::vector<Point> arc;
        // The arc is centred on the generator's direction: a field of 90 degrees gives 18 points,
        // from -45 to +40. The count comes from the catalogue and the start from the module's own
        // field of view, so the two must agree, as createPartObjects leaves them for player ships.
        for (int step = 0; step < steps; ++step) {
            const double a = 5.0 * step;
            const auto angle =
                static_cast<float>((a - 0.5 * static_cast<double>(generator->fieldOfView)) * 0.01745329238);
            Point turned;
            d.rotateAroundPivot(angle, turned, Point());
            arc.push_back(turned * range + generator->mountPoint);
        }
        emitter->outlines = {arc};
    }
    if (motionBody != nullptr) {
        motionBody->hasShieldBubbles = true;
    }
}

// Links each turret to the armour module mounted closest to it; of two at the same distance, the
// one earlier in parts wins. If the ship has no armour, the links stay as they were.
void SpaceShip::linkTurretsToArmour() {
    std::vector<ShipPart*> armour;
    for (ShipPart* module : parts) {
        if (module->unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
            armour.push_back(module);
        }
    }
    for (ShipPart* turret : parts) {
        if (!turret->isTurret()) {
            continue;
        }
        float best = std::numeric_limits<float>::max();
        for (ShipPart* candidate : armour) {
            const float d = distanceBetween(candidate->mountPoint, turret->mountPoint);
            if (d < best) {
                best = d;
                turret->linkedArmour = candidate;
            }
        }
    }
}

// Starts the armour's live values from the stored ones, so calling it during a battle would put
// the stored health back in place of the damaged one. The modules get plain pointers to groups
// that the design owns, so the design must outlive their use.
void SpaceShip::linkAbsorberGroups() {
    if (design == nullptr) {
        return;
    }
    for (const std::unique_ptr<AbsorberGroup>& group : design->absorberGroups) {
        // Every member carries its own copy of the group's health. The copies have to stay equal,
        // because updateHealthFromAbsorbers reads only the first member's.
        for (ShipDesignPart* member : group->members) {
            member->groupHealthLive = group->healthStored;
        }
    }
    for (ShipPart* module : parts) {
        if (module->unitType != UNIT_SHIP_PART_DAMAGE_ABSORBER || module->designPart == nullptr) {
            continue;
        }
        for (const std::unique_ptr<AbsorberGroup>& group : design->absorberGroups) {
            for (const ShipDesignPart* member : group->members) {
                // Records are matched by serial, not by address.
                if (member->serial == module->designPart->serial) {
                    module->absorberGroup = group.get();
                }
            }
        }
    }
}

// Adds up the groups to get the ship's health: two groups with a maximum of 500 each, one at 300
// and one at 0, give 300 of 1000. The ship dies only when every group is spent.
void SpaceShip::updateHealthFromAbsorbers() {
    if (design == nullptr) {
        return;
    }
    float total = 0.0f;
    float maximum = 0.0f;
    for (const std::unique_ptr<AbsorberGroup>& group : design->absorberGroups) {
        // An empty group has no first member to read.
        if (group->members.empty()) {
            continue;
        }
        group->healthLive = group->members.front()->groupHealthLive;
        total += group->healthLive;
        maximum += group->members.front()->groupHealthMax;
    }
    health = total;
    maxHealth = maximum;
    if (health <= 0.0f) {
        kill();
        health = 0.0f;
    }
}

// With a design, damage only lowers the group values; health itself follows when
// updateHealthFromAbsorbers next runs. Ships without a design lose health through the base class.
void SpaceShip::takeDamage(float amount, GameObject* attacker) {
    if (battleDecided) {
        return;
    }
    if (design != nullptr) {
        damageNearestAbsorberGroup(amount, attacker);
        return;
    }
    // A friendly bullet whose hit time is already set does no damage here.
    if (attacker != nullptr && attacker->unitType == UNIT_FRIENDLY_BULLET && attacker->bulletHitTime() > 0.0f) {
        return;
    }
    AIObject::takeDamage(amount, attacker);
}

void SpaceShip::damageNearestAbsorberGroup(float amount, GameObject*) {
    // An amount that is not a number would make the std::max below return 0 and empty the whole
    // group at one stroke, so such values are refused.
    if (battleDecided || design == nullptr || !std::isfinite(amount)) {
        return;
    }
    // While the retreat countdown runs, the armour takes no damage.
    if (currentGameLayer != nullptr && currentGameLayer->hud != nullptr &&
        currentGameLayer->hud->isRetreatCountdownRunning()) {
        return;
    }
    const ShipPart* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    // Spent groups are skipped, so later hits pass to the nearest armour that still has health.
    // Squared distances are enough, as only their order matters. The point of impact must be
    // stored in lastHitPoint beforehand, in world coordinates.
    for (const ShipPart* module : parts) {
        if (module->unitType != UNIT_SHIP_PART_DAMAGE_ABSORBER || module->designPart == nullptr ||
            module->designPart->groupHealthLive <= 0.0f) {
            continue;
        }
        const float d = squaredDistance(module->getWorldPosition(), lastHitPoint);
        if (d < best) {
            best = d;
            nearest = module;
        }
    }
    if (nearest == nullptr) {
        return;
    }
    const int32_t groupId = nearest->designPart->absorberGroupId;
    for (const std::unique_ptr<AbsorberGroup>& group : design->absorberGroups) {
        if (group->id != groupId) {
            continue;
        }
        // The same amount comes off every member to keep the copies equal. Damage beyond what is
        // left is lost, not passed to another group: 50 against 30 leaves 0.
        for (ShipDesignPart* member : group->members) {
            member->groupHealthLive = std::max(0.0f, member->groupHealthLive - amount);
        }
        break;
    }
}

}  // namespace game
