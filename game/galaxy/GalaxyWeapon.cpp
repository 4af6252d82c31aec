/*
 * Flies a weapon across the galaxy map and applies its effect on arrival. The constructor loads
 * the picture and stamps the launch on menuClock; update then moves the weapon each frame, and
 * move calls onHit once it is close enough. onHit stamps detonationTime, from which the fades, the
 * blast and the removal are timed, except for a drone, which docks instead and fights in droneTurn
 * by launching defence bullets. A finished weapon only sets its removed flag and does not delete
 * itself. Effects and shots go through the registered map host, so most steps check that one
 * exists.
 */
#include "game/galaxy/GalaxyWeapon.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeometry.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxySprites.h"
#include "game/galaxy/StarSystemData.h"
#include "game/gui/Easing.h"
#include "game/gui/InterfaceSound.h"
#include "game/gui/MenuClock.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

// Map units a second at full speed (a bullet flies twice as fast), reached
// one second after launch.
constexpr float flightSpeed = 700.0f;
constexpr float bulletSpeed = 1400.0f;
// A bullet slows within this distance of its queen and hits at 1 % of it.
constexpr float bulletBrakeDistance = 30.0f;
// A drone's speed falls in proportion within this distance: half speed at 100 units, docking
// approach at 10 and docked at 2.
constexpr float droneBrakeDistance = 200.0f;
constexpr float strikeDistance = 40.0f;
// Seconds of flight after which a bullet hits wherever it is, so one that never gets close enough
// cannot fly on for good.
constexpr float bulletMaxAge = 10.0f;
constexpr float droneMaxAge = 15.0f;
constexpr float nukeHitChance = 0.75f;
// A hit nuke takes rand() / 93620 + 0.05 (0.05 to 0.40) off a queen's health.
constexpr float nukeDamageDivisor = 93620.0f;
constexpr float nukeDamageMinimum = 0.05f;
constexpr float nukeBlastSeconds = 0.25f;

// The type is checked before the static cast, so null and objects of another type both come back
// as null.
GalaxyQueen* asQueen(GalaxyObject* object) {
    return object != nullptr && object->type == GalaxyObjectQueen ? static_cast<GalaxyQueen*>(object) : nullptr;
}

// The drone's place in its system's list, found by object id, picks the outer slot it flies to; -1
// when it is not listed.
int droneIndex(const GalaxyWeapon& drone, const StarSystemData& system) {
    for (std::size_t i = 0; i < system.drones.size(); ++i) {
        if (system.drones[i]->objectId == drone.objectId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

GalaxyWeapon::GalaxyWeapon(GalaxyWeaponKind weaponKind, GalaxyObject* weaponTarget, Point start)
    : target(weaponTarget), launchTime(menuClock) {
    type = weaponKind;
    switch (weaponKind) {
        case GalaxyWeaponNuke:
            sprite = loadGalaxySprite(nukePicture);
            playInterfaceSound(SoundId::MissileLauncher);
            if (GalaxyMapHost* host = galaxyMapHost()) {
                // The blast picture belongs to the map's view; this weapon takes its own
                // reference, which the destructor gives back.
                effectSprite = host->view().nukeBlast;
                if (effectSprite != nullptr) {
                    effectSprite->retain();
                }
            }
            break;
        case GalaxyWeaponDefenceBullet:
            sprite = loadGalaxySprite(defenceBulletPicture);
            if (sprite != nullptr) {
                sprite->setScale(0.5f);
            }
            break;
        case GalaxyWeaponDrone:
            sprite = loadGalaxySprite(dronePicture);
            // Only a drone aimed at a star system is entered in the model: in the system's drone
            // list, which gives it a slot, and in the galaxy's weapon list.
            if (StarSystemData* system = targetSystem()) {
                system->addDrone(this);
                if (system->owningGalaxy != nullptr) {
                    system->owningGalaxy->weapons.push_back(this);
                } else {
                    logMessage("DRONE AT %s BELONGS TO NO GALAXY", system->name.c_str());
                }
                parentSystemId = system->systemId;
            }
            break;
        case GalaxyWeaponEmpStrike:
            playInterfaceSound(SoundId::MissileLauncherAlt);
            sprite = loadGalaxySprite(dronePicture);
            break;
    }
    if (sprite != nullptr) {
        sprite->retain();
        // Starts invisible; update fades it in over the first quarter second.
        sprite->setOpacity(0);
        if (GalaxyMapHost* host = galaxyMapHost()) {
            sprite->setPosition(host->view().toScreen(start));
        }
    }
    position = start;
    // The id is kept beside the pointer so that update can ask the map whether the target is still
    // on it; -1 means no target.
    targetId = target != nullptr ? target->objectId : -1;
    launchTurn = currentPlayer != nullptr ? currentPlayer->turnCount : 0;
}

GalaxyWeapon::~GalaxyWeapon() {
    for (engine::Sprite* held : {sprite, effectSprite}) {
        if (held != nullptr) {
            held->release();
        }
    }
}

StarSystemData* GalaxyWeapon::targetSystem() const {
    return target != nullptr && target->type == GalaxyObjectStarSystem ? static_cast<StarSystemData*>(target)
                                                                       : nullptr;
}

// Takes effect once for the kinds that detonate, as the check on detonated() stops a second call.
// A drone does not detonate here, so move may call this every frame while it is docked and just
// sets the same flags again.
void GalaxyWeapon::onHit() {
    if (detonated()) {
        return;
    }
    const float clock = menuClock;
    GalaxyMapHost* host = galaxyMapHost();
    switch (kind()) {
        case GalaxyWeaponNuke:
            // Only announces the strike at this point; the queens' damage follows in applyNuke
            // once the blast has grown to full size.
            if (host != nullptr) {
                host->weaponStruck(GalaxyWeaponNuke, position);
            }
            detonationTime = clock;
            break;
        case GalaxyWeaponDrone:
            docked = true;
            dockedApproach = true;
            break;
        case GalaxyWeaponDefenceBullet: {
            detonationTime = clock;
            GalaxyQueen* queen = asQueen(target);
            // A queen that is dying already takes no further shots.
            if (queen == nullptr || queen->hasDied()) {
                break;
            }
            queen->hitTime = clock;
            queen->lastDamage = damage;
            queen->health -= damage;
            if (queen->health <= 0.0f) {
                queen->die();
                queen->health = 0.0f;
            }
            break;
        }
        case GalaxyWeaponEmpStrike:
            if (host != nullptr) {
                host->weaponStruck(GalaxyWeaponEmpStrike, position);
            }
            if (StarSystemData* system = targetSystem()) {
                // The strike takes no health here; it marks each queen at the target system.
                for (GalaxyQueen* queen : system->queens) {
                    queen->attackMarker = 3;
                }
            }
            detonationTime = clock;
            // Holds the strike where it hit while updateEmp plays its effect out.
            stopped = true;
            break;
    }
}

// Spends one turn of the drone's life and then lets it fight. With turnsLeft at 1 the count
// reaches 0 and the drone detonates, yet it still fires a last shot below; move removes it a
// second later.
void GalaxyWeapon::droneTurn() {
    if (kind() != GalaxyWeaponDrone || turnsLeft <= 0 || detonated()) {
        return;
    }
    turnsLeft -= 1;
    logMessage("DRONE TURNS LEFT: %d", turnsLeft);
    if (turnsLeft <= 0) {
        turnsLeft = 0;
        detonationTime = menuClock;
    }
    droneBattle();
}

void GalaxyWeapon::droneBattle() {
    if (kind() != GalaxyWeaponDrone) {
        return;
    }
    const StarSystemData* home = targetSystem();
    GalaxyData* galaxy = home != nullptr ? home->owningGalaxy : nullptr;
    // The target only leads to the galaxy; the system fought over is looked up by parentSystemId.
    StarSystemData* system = galaxy != nullptr ? galaxy->systemById(parentSystemId) : nullptr;
    if (system == nullptr) {
        logMessage("DRONE %d: ITS SYSTEM %d DOES NOT EXIST; NO DRONE BATTLE", objectId, parentSystemId);
        return;
    }
    // Written as a negated comparison so that a NaN defence level also counts as none.
    if (system->queens.empty() || !(defenseLevel > 0.0f)) {
        return;
    }
    logMessage("DRONE BATTLE: %d", objectId);
    // The first queen in list order with health left takes the shot.
    GalaxyQueen* queen = nullptr;
    for (GalaxyQueen* candidate : system->queens) {
        if (candidate->health > 0.0f) {
            queen = candidate;
            break;
        }
    }
    GalaxyMapHost* host = galaxyMapHost();
    if (queen == nullptr) {
        return;
    }
    // Checked before the bullet is created, since the map is what takes it over.
    if (host == nullptr) {
        logMessage("NO GALAXY MAP: DRONE %d FIRES NO SHOT", objectId);
        return;
    }
    auto* bullet = new GalaxyWeapon(GalaxyWeaponDefenceBullet, queen, position);
    bullet->damage = attackLevel;
    host->addMapObject(*bullet);
    logMessage("DRONE SHOT AT ENEMY");
}

// The order matters: the effect of an earlier hit is advanced first, then move may cause a new
// hit, whose effect therefore starts on the next frame. Opacity and trail come last and are
// skipped once the weapon is removed.
void GalaxyWeapon::update(float dt) {
    if (removed) {
        return;
    }
    const float clock = menuClock;
    age += dt;
    GalaxyMapHost* host = galaxyMapHost();
    if (kind() == GalaxyWeaponDefenceBullet) {
        const GalaxyQueen* queen = asQueen(target);
        const bool gone = host != nullptr && !host->isOnMap(targetId);
        // A bullet that has already detonated may outlast the queen it killed and finish its fade,
        // but not a queen that has left the map.
        if (gone || (queen != nullptr && queen->hasDied() && !detonated())) {
            logMessage("ERROR! MISSILE TARGET DOESNT EXIST!! %f", static_cast<double>(clock));
            logMessage("ERROR! GALAXY WEAPON HAS NO TARGET! FORCE ERASING IT: %f", static_cast<double>(clock));
            removed = true;
            return;
        }
    }
    if (detonated()) {
        // Falls from 1 to 0 in the half second after the hit: 0.25 s gives 1 - 0.25 * 2 = 0.5.
        fade = 1.0f - std::min(clock - detonationTime, 0.5f) * 2.0f;
    }
    if (kind() == GalaxyWeaponNuke) {
        updateNuke(clock);
    } else if (kind() == GalaxyWeaponEmpStrike) {
        updateEmp(clock);
    } else if (kind() == GalaxyWeaponDefenceBullet && detonated() && clock - detonationTime >= 1.0f) {
        removed = true;
    }
    move(dt, clock);
    if (removed) {
        return;
    }
    if (sprite != nullptr) {
        // Fades in over 0.25 s, so 0.125 s after launch the factor is 0.5. The clamp comes before
        // the cast because converting an out-of-range float to uint8_t is undefined.
        sprite->setOpacity(static_cast<uint8_t>(std::clamp(std::min((clock - launchTime) * 4.0f, 1.0f) * 255.0f * fade,
                                                           0.0f, 255.0f)));
    }
    trail.push_back(position);
    // Drops the oldest point, so the trail keeps the latest weaponTrailLength positions.
    if (trail.size() > weaponTrailLength) {
        trail.pop_front();
    }
}

void GalaxyWeapon::updateNuke(float clock) {
    GalaxyMapHost* host = galaxyMapHost();
    if (effectSprite != nullptr && host != nullptr) {
        effectSprite->setPosition(host->view().toScreen(position));
    }
    if (!detonated()) {
        return;
    }
    const float t = clock - detonationTime;
    // Growth of the blast from 0 to 1 over nukeBlastSeconds; the factor 4 scales those 0.25 s to 1
    // and must change with the constant.
    const float u = smootherstep(std::min(t, nukeBlastSeconds) * 4.0f);
    if (host != nullptr) {
        host->setWeaponEffect(GalaxyWeaponNuke, u);
    }
    // The blast stays at full strength while it grows, then fades over one second: at t = 0.75, c
    // = 1 - 0.5 = 0.5. At t = 1.25 it reaches 0 and the weapon is removed.
    const float c = u < 1.0f ? 1.0f : 1.0f - std::min(t - nukeBlastSeconds, 1.0f);
    if (effectSprite != nullptr && host != nullptr) {
        // Multiplied by the zoom so that the blast keeps its size relative to the map.
        effectSprite->setScale(host->view().zoom * u * 3.5f);
        effectSprite->setOpacity(static_cast<uint8_t>(std::clamp(u * 255.0f * c, 0.0f, 255.0f)));
    }
    if (sprite != nullptr) {
        sprite->setOpacity(static_cast<uint8_t>(std::clamp((1.0f - u) * 255.0f, 0.0f, 255.0f)));
    }
    // The flag keeps the damage to a single application, though this condition holds on every
    // later frame.
    if (t > nukeBlastSeconds && !nukeApplied) {
        nukeApplied = true;
        applyNuke(clock);
    }
    if (c <= 0.0f) {
        removed = true;
    }
}

void GalaxyWeapon::applyNuke(float clock) {
    StarSystemData* system = targetSystem();
    if (system == nullptr) {
        return;
    }
    // A copy, so the loop does not depend on the system's list staying unchanged while queens die.
    const std::vector<GalaxyQueen*> struck = system->queens;
    for (GalaxyQueen* queen : struck) {
        float hit = 0.0f;
        // Each queen is rolled for separately, so one nuke can hit some and miss others.
        if (engine::gameRandFraction() < nukeHitChance) {
            hit = static_cast<float>(engine::gameRand()) / nukeDamageDivisor + nukeDamageMinimum;
            queen->health -= hit;
            if (queen->health < 0.0f) {
                queen->health = 0.0f;
                queen->die();
            }
        }
        // Set on a miss too, which is then recorded as a hit of 0 damage.
        queen->hitTime = clock;
        queen->lastDamage = hit;
    }
}

void GalaxyWeapon::updateEmp(float clock) {
    if (!detonated()) {
        return;
    }
    // Progress of the effect, from 0 to 1 over the second after the strike; the weapon is removed
    // at 1.
    const float p = std::min(clock - detonationTime, 1.0f);
    if (GalaxyMapHost* host = galaxyMapHost()) {
        host->setWeaponEffect(GalaxyWeaponEmpStrike, p);
    }
    // Holds the system's visitState at 0 on every frame from a tenth of a second after the strike
    // until the weapon is removed.
    if (p > 0.1f) {
        if (StarSystemData* system = targetSystem()) {
            system->visitState = 0;
        }
    }
    if (p >= 1.0f) {
        removed = true;
    }
}

void GalaxyWeapon::move(float dt, float clock) {
    // Speed builds up evenly over the first second: half a second after launch it is 0.5 * 700 =
    // 350 units a second.
    const float ramp = std::min(clock - launchTime, 1.0f);
    const float speed = ramp * flightSpeed;
    Point goal = target != nullptr ? target->position : position;
    StarSystemData* system = targetSystem();
    if (kind() == GalaxyWeaponDrone && system != nullptr) {
        // Asked for each frame, because the drone's index shifts when one listed before it goes.
        goal = system->outerSlot(droneIndex(*this, *system));
    }
    const Point toGoal = goal - position;
    const Point direction = unitVector(toGoal);
    const float distance = std::hypot(toGoal.x, toGoal.y);
    switch (kind()) {
        case GalaxyWeaponDefenceBullet: {
            if (asQueen(target) == nullptr) {
                logMessage("GALAXY MISSILE TARGET DESTROYED MID FLIGHT!");
                removed = true;
                return;
            }
            const float brake = std::min(distance / bulletBrakeDistance, 1.0f);
            position = position + direction * (ramp * bulletSpeed * dt * brake);
            if (brake <= 0.01f) {
                logMessage("BULLET AT TARGET QUEEN!");
                // Both ways of ending the flight deal the full damage: coming within 0.3 units of
                // the queen, or running out of time.
                onHit();
            } else if (age > bulletMaxAge) {
                onHit();
            }
            break;
        }
        case GalaxyWeaponDrone: {
            const float brake = std::min(distance / droneBrakeDistance, 1.0f);
            if (brake <= 0.05f) {
                dockedApproach = true;
            }
            // A drone still under way after droneMaxAge docks from wherever it is, and the next
            // line puts it straight into its slot.
            if (brake <= 0.01f || age > droneMaxAge) {
                onHit();
            }
            // Once docked it takes the slot's position each frame, so it follows when the slot
            // changes.
            position = docked ? goal : position + direction * (speed * dt * brake);
            if (detonated() && clock - detonationTime >= 1.0f) {
                removed = true;
            }
            break;
        }
        case GalaxyWeaponNuke:
        case GalaxyWeaponEmpStrike:
            if (!stopped) {
                position = position + direction * (speed * dt);
            }
            // The distance was measured before this frame's step. Without the detonated() check
            // the strike would be tried again on each frame near the target.
            if (distance < strikeDistance && !removed && !detonated()) {
                onHit();
            }
            break;
    }
}

}  // namespace game
