#pragma once
// What the player, or the player's fortifications, send at queens on the
// galaxy map: nukes (they damage each queen of a system by chance), defence
// bullets (a fort's or a drone's shot at one queen), drones (they park in a
// system for some turns and fire once a turn) and EMP strikes (they mark the
// queens of a system). The kind is the object's type (GalaxyWeaponKind, codes
// 0 to 3 of GalaxyObjectType). Times are game-clock seconds (menuClock).
//
// Ownership: drones are owned by the galaxy (its weapon list; the
// constructor enters them there and in their system's drone list); the other
// kinds belong to the galaxy map once handed to it (GalaxyMapHost). A weapon
// holds one reference to its own sprite and one to the nuke's blast sprite.
// `target` is not owned: a system for nukes, drones and EMP strikes, a queen
// for bullets. Main thread only.

#include <cstdint>
#include <deque>

#include "game/galaxy/GalaxyObject.h"

namespace engine {
class Sprite;
}

namespace game {

class GalaxyData;
class StarSystemData;

enum GalaxyWeaponKind : int32_t {
    GalaxyWeaponNuke = GalaxyObjectNuke,
    GalaxyWeaponDefenceBullet = GalaxyObjectDefenceBullet,
    GalaxyWeaponDrone = GalaxyObjectDrone,
    GalaxyWeaponEmpStrike = GalaxyObjectEmpStrike,
};

// The weapons' pictures.
inline constexpr const char* nukePicture = "galaxy_nuke.png";
inline constexpr const char* defenceBulletPicture = "galaxy_defense_weapon_bullet.png";
inline constexpr const char* dronePicture = "galaxy_drone.png";
// How many recent map positions a weapon's trail keeps.
inline constexpr std::size_t weaponTrailLength = 30;

class GalaxyWeapon : public GalaxyObject {
public:
    // A weapon of the kind launched at `target` from the map point `start`,
    // its sprite loaded (transparent until it fades in). A nuke or EMP strike
    // plays its launch sound; a drone is entered in its system's drone list
    // and its galaxy's weapon list.
    GalaxyWeapon(GalaxyWeaponKind kind, GalaxyObject* target, engine::Point start);
    ~GalaxyWeapon() override;
    GalaxyWeapon(const GalaxyWeapon&) = delete;
    GalaxyWeapon& operator=(const GalaxyWeapon&) = delete;

    GalaxyWeaponKind kind() const { return static_cast<GalaxyWeaponKind>(type); }
    // The target as a star system (nukes, drones, EMP strikes), or null.
    StarSystemData* targetSystem() const;

    // The weapon reaches its target (ignored once it has detonated).
    void onHit();
    // A drone's step of a turn (nothing for other kinds): one turn less to
    // live, expiring at 0, and then its shot.
    void droneTurn();
    // A drone with defence left fires one defence bullet at the first queen
    // of its system that has health (needs a galaxy map to fly on).
    void droneBattle();

    // Per frame: the flight, the effect after the hit, the fade and the trail.
    void update(float dt) override;
    // The trail, and a defence bullet's ring after its hit.
    void drawMap(engine::DrawNode* rings, engine::DrawNode* lines) override;
    void drawOverlay(engine::DrawNode* overlay) override;
    // Places and draws the sprite, facing the target.
    void updateSprite() override;

    bool detonated() const { return detonationTime >= 0.0f; }

    // A drone has come within 10 map units of its place.
    bool dockedApproach = false;
    // "attack_lvl": a drone's damage per bullet.
    float attackLevel = -1.0f;
    // "defense_lvl": a drone fires only while it is above 0.
    float defenseLevel = -1.0f;
    // "lvl": the player's drone level at launch.
    int32_t level = -1;
    // "parent_sys_id": a drone's system.
    int32_t parentSystemId = -1;
    // "turns_left": a drone's remaining lifetime.
    int32_t turnsLeft = -1;
    // A defence bullet's damage.
    float damage = 0.0f;
    // Recent map positions, one per frame, oldest first.
    std::deque<engine::Point> trail;
    // A nuke's blast ring (the map's shared blast sprite), retained.
    engine::Sprite* effectSprite = nullptr;
    // The weapon's own sprite, retained; null without pictures.
    engine::Sprite* sprite = nullptr;
    GalaxyObject* target = nullptr;
    int32_t targetId = -1;
    // A drone sits in its place and follows it.
    bool docked = false;
    // An EMP strike has struck and moves no more.
    bool stopped = false;
    float launchTime = 0.0f;
    int32_t launchTurn = 0;
    // When the weapon hit (a drone: when it expired); -1 before.
    float detonationTime = -1.0f;
    // Seconds of frames since launch.
    float age = 0.0f;
    // The nuke's damage has been dealt.
    bool nukeApplied = false;

private:
    void updateNuke(float clock);
    void updateEmp(float clock);
    void move(float dt, float clock);
    void applyNuke(float clock);
    void drawTrail(engine::DrawNode* node) const;
};

}  // namespace game
